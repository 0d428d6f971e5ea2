// Commands: every shell command and every program that linecheck starts goes
// through one replaceable runner, so that tests can record and script them
// and a host run never starts a phone's tools on this machine by accident.
//
// cmd_spawn() starts a program by absolute path with an argument vector and
// no shell; prefer it wherever the command is fixed. cmd_system() and
// cmd_popen() hand a command line to /system/bin/sh -c (the device's shell,
// "/bin/sh" on this host) and are for commands that need a shell.
//
// Thread rules: any thread may run commands. cmd_set_runner() is for tests.
#pragma once

#include <stdio.h>
#include <sys/types.h>

enum cmd_spawn_mode {
  CMD_WAIT = 0,        // wait for the program; the result is its wait status
  CMD_BACKGROUND = 1,  // leave it running; the result is 0 once it started
};

struct command_runner {
  // As system(3): -1 when no child could be made, else the wait status.
  int (*system)(const char* command);
  // argv[0] is the program's absolute path; argv ends with NULL. Returns -1
  // (errno set) when the program could not be started, else as the mode says.
  int (*spawn)(const char* const argv[], enum cmd_spawn_mode mode);
  // As popen(3)/pclose(3).
  FILE* (*popen)(const char* command, const char* type);
  int (*pclose)(FILE* stream);
};

// The runner that really runs commands.
const struct command_runner* cmd_default_runner(void);
// The runner in use.
const struct command_runner* cmd_runner(void);

// Installs a runner; NULL restores the default. It must outlive its use.
void cmd_set_runner(const struct command_runner* runner);

int cmd_system(const char* command);
int cmd_spawn(const char* const argv[], enum cmd_spawn_mode mode);
FILE* cmd_popen(const char* command, const char* type);
int cmd_pclose(FILE* stream);

// True when a wait status from cmd_system()/cmd_spawn(CMD_WAIT) is a normal
// exit with status 0 (-1, a signal or a non-zero exit are failures).
int cmd_succeeded(int status);
