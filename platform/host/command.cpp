// The command runner and its default, which really runs commands.
#include "platform/host/command.h"

#include <errno.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <atomic>

extern char** environ;

static int default_spawn(const char* const argv[], enum cmd_spawn_mode mode) {
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], NULL, NULL, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  // A background program is left to run for the life of linecheck; it is
  // reaped when linecheck ends.
  if (mode == CMD_BACKGROUND) return 0;
  int status;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

static const struct command_runner g_default_runner = {system, default_spawn, popen, pclose};
static std::atomic<const struct command_runner*> g_runner{&g_default_runner};

const struct command_runner* cmd_default_runner(void) { return &g_default_runner; }
const struct command_runner* cmd_runner(void) { return g_runner.load(); }
void cmd_set_runner(const struct command_runner* runner) {
  g_runner.store(runner ? runner : &g_default_runner);
}

int cmd_system(const char* command) { return g_runner.load()->system(command); }
int cmd_spawn(const char* const argv[], enum cmd_spawn_mode mode) {
  return g_runner.load()->spawn(argv, mode);
}
FILE* cmd_popen(const char* command, const char* type) {
  return g_runner.load()->popen(command, type);
}
int cmd_pclose(FILE* stream) { return g_runner.load()->pclose(stream); }

int cmd_succeeded(int status) {
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
