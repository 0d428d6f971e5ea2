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

void FakeCommands::set_on_command(std::function<void(const std::string& command)> on_command) {
  std::lock_guard<std::mutex> lock(mutex_);
  on_command_ = std::move(on_command);
}

std::function<void(const std::string&)> FakeCommands::record_locked(const std::string& command) {
  commands_.push_back(command);
  return on_command_;
}

int FakeCommands::do_system(const char* command) {
  std::string line = command ? command : "";
  std::function<void(const std::string&)> observer;
  int status;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    observer = record_locked(line);
    status = status_for(line);
  }
  if (observer) observer(line);
  if (status == -1) errno = EAGAIN;
  return status;
}

int FakeCommands::do_spawn(const char* const argv[], int background) {
  std::string line;
  for (int i = 0; argv[i] != nullptr; i++) line += (i ? " " : "") + std::string(argv[i]);
  std::function<void(const std::string&)> observer;
  int status;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    status = status_for(line);
    observer = record_locked(background ? line + " &" : line);
  }
  if (observer) observer(background ? line + " &" : line);
  if (status == -1) {
    errno = ENOENT;
    return -1;
  }
  return background ? 0 : status;
}

FILE* FakeCommands::do_popen(const char* command, const char* type) {
  std::string line = command ? command : "";
  std::function<void(const std::string&)> observer;
  int status;
  std::string text;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    observer = record_locked(line);
    status = status_for(line);
    const std::string* out = longest_prefix(output_, line);
    if (out) text = *out;
  }
  if (observer) observer(line);
  if (status == -1) {
    errno = EAGAIN;
    return nullptr;
  }
  FILE* f = tmpfile();
  if (f == nullptr) return nullptr;
  if (strchr(type, 'r') != nullptr) {
    fwrite(text.data(), 1, text.size(), f);
    rewind(f);
  }
  return f;
}

}  // namespace hosttest
