// Shared by the radio case tests: a fixture root with the UI harness, the
// command runner and the log, and a fake HAL module library installed into
// the root's module directory.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/testing/fake_commands.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "base/config.h"
#include "base/results.h"
#include "cases/tests/ui_script.h"

// Runs a hook at every sleep of the given length, before the sleep itself,
// on top of the clock in use (the operator script's fake clock).
class SleepHook {
 public:
  SleepHook(int64_t ms, std::function<void(int)> hook) : ms_(ms), hook_(std::move(hook)) {
    self() = this;
    inner_ = clock_ops_in_use();
    ops_ = *inner_;
    ops_.sleep = sleep;
    clock_set_ops(&ops_);
  }
  ~SleepHook() {
    clock_set_ops(inner_);
    self() = nullptr;
  }

 private:
  static SleepHook*& self() {
    static SleepHook* hook;
    return hook;
  }
  static int sleep(const struct timespec* d) {
    SleepHook* h = self();
    if ((int64_t)d->tv_sec * 1000 + d->tv_nsec / 1000000 == h->ms_) h->hook_(h->calls_++);
    return h->inner_->sleep(d);
  }
  int64_t ms_;
  std::function<void(int)> hook_;
  int calls_ = 0;
  const clock_ops* inner_;
  clock_ops ops_;
};

class RadioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset();
    results_reset();
    pcba_phone = MODE_PHONE;
  }
  // Copies the module library into the root as "<id>.default.so", so that
  // every test loads a fresh copy of it, and writes its script beside it.
  // Once loaded, the copy must not be written again: change only the script.
  void install_module(const char* library, const std::string& id, const std::string& script) {
    std::ifstream in(library, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    root.write("/system/lib/hw/" + id + ".default.so", bytes.str());
    write_script(id + ".script", script);
  }
  void write_script(const std::string& name, const std::string& script) {
    root.write("/system/lib/hw/" + name, script);
  }
  // The module's request records, one per line.
  std::vector<std::string> requests(const std::string& id) const {
    std::vector<std::string> lines;
    std::istringstream in(root.read("/system/lib/hw/" + id + ".requests"));
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }
  static int count(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }
  int64_t fake_ms() {
    struct timespec now = op.clock().now();
    return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
  }

  hosttest::FixtureRoot root;
  MemoryScreen screen;
  OperatorScript op;
  hosttest::FakeCommands commands;
  hosttest::LogCapture log;
};
