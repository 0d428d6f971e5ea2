// A command runner for tests: records every command and answers with
// scripted results; nothing is run.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct command_runner;

namespace hosttest {

class FakeCommands {
 public:
  FakeCommands();   // installs itself
  ~FakeCommands();  // restores the runner it replaced
  FakeCommands(const FakeCommands&) = delete;
  FakeCommands& operator=(const FakeCommands&) = delete;

  // Every command in order: a shell command as given, a spawned program as
  // its arguments joined by single blanks, with " &" for a background start.
  std::vector<std::string> commands() const;

  // Result of the commands that begin with prefix (the longest prefix
  // wins): the wait status for system/spawn, -1 for "cannot start". The
  // default is a clean exit (0).
  void set_status(const std::string& prefix, int status);
  // Output that popen() of commands beginning with prefix reads.
  void set_output(const std::string& prefix, const std::string& output);
  // Called with each command as commands() records it, on the caller's
  // thread and outside the fake's lock.
  void set_on_command(std::function<void(const std::string& command)> on_command);

  // Table entries.
  int do_system(const char* command);
  int do_spawn(const char* const argv[], int background);
  FILE* do_popen(const char* command, const char* type);

 private:
  int status_for(const std::string& command) const;
  // Records a command; returns the observer to call once the lock is gone.
  std::function<void(const std::string&)> record_locked(const std::string& command);
  FakeCommands* previous_;
  const struct command_runner* previous_runner_;
  mutable std::mutex mutex_;
  std::vector<std::string> commands_;
  std::map<std::string, int> status_;
  std::map<std::string, std::string> output_;
  std::function<void(const std::string&)> on_command_;
};

}  // namespace hosttest
