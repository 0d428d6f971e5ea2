#include "platform/host/testing/fake_commands.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <atomic>

#include "platform/host/command.h"

namespace hosttest {

static std::atomic<FakeCommands*> g_commands{nullptr};

static int table_system(const char* c) { return g_commands.load()->do_system(c); }
static int table_spawn(const char* const argv[], enum cmd_spawn_mode mode) {
  return g_commands.load()->do_spawn(argv, mode == CMD_BACKGROUND);
}
static FILE* table_popen(const char* c, const char* t) { return g_commands.load()->do_popen(c, t); }
static int table_pclose(FILE* f) { return fclose(f) == 0 ? 0 : -1; }
static const struct command_runner g_fake_runner = {table_system, table_spawn, table_popen,
                                                    table_pclose};

FakeCommands::FakeCommands() : previous_(g_commands.load()), previous_runner_(cmd_runner()) {
  g_commands.store(this);
  cmd_set_runner(&g_fake_runner);
}

FakeCommands::~FakeCommands() {
  g_commands.store(previous_);
  cmd_set_runner(previous_runner_);
}

std::vector<std::string> FakeCommands::commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

void FakeCommands::set_status(const std::string& prefix, int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  status_[prefix] = status;
}

void FakeCommands::set_output(const std::string& prefix, const std::string& output) {
  std::lock_guard<std::mutex> lock(mutex_);
  output_[prefix] = output;
}

template <typename Map>
static const typename Map::mapped_type* longest_prefix(const Map& map, const std::string& s) {
  const typename Map::mapped_type* found = nullptr;
  size_t best = 0;
  for (const auto& entry : map) {
    if (s.compare(0, entry.first.size(), entry.first) == 0 &&
        (!found || entry.first.size() >= best)) {
      found = &entry.second;
      best = entry.first.size();
    }
  }
  return found;
}

int FakeCommands::status_for(const std::string& command) const {
  const int* s = longest_prefix(status_, command);
  return s ? *s : 0;
}

int FakeCommands::do_system(const char* command) {
  std::lock_guard<std::mutex> lock(mutex_);
  commands_.push_back(command ? command : "");
  int status = status_for(commands_.back());
  if (status == -1) errno = EAGAIN;
  return status;
}

int FakeCommands::do_spawn(const char* const argv[], int background) {
  std::string line;
  for (int i = 0; argv[i] != nullptr; i++) line += (i ? " " : "") + std::string(argv[i]);
  std::lock_guard<std::mutex> lock(mutex_);
  int status = status_for(line);
  commands_.push_back(background ? line + " &" : line);
  if (status == -1) {
    errno = ENOENT;
    return -1;
  }
  return background ? 0 : status;
}

FILE* FakeCommands::do_popen(const char* command, const char* type) {
  std::lock_guard<std::mutex> lock(mutex_);
  commands_.push_back(command ? command : "");
  if (status_for(commands_.back()) == -1) {
    errno = EAGAIN;
    return nullptr;
  }
  const std::string* out = longest_prefix(output_, commands_.back());
  std::string text = out ? *out : "";
  FILE* f = tmpfile();
  if (f == nullptr) return nullptr;
  if (strchr(type, 'r') != nullptr) {
    fwrite(text.data(), 1, text.size(), f);
    rewind(f);
  }
  return f;
}

}  // namespace hosttest
