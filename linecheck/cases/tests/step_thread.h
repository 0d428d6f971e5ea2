// Plays the outside world beside a case that runs on the test's thread: each
// step waits until its condition holds and then acts, such as plugging a
// headset in or sending a key event. A condition that does not come true
// within hosttest::kWaitLimit fails the test, and the step acts anyway so
// that a broken case ends.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/host/testing/wait.h"

class StepThread {
 public:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  explicit StepThread(std::vector<Step> steps) : steps_(std::move(steps)) {
    thread_ = std::thread([this] { run(); });
  }
  ~StepThread() { join(); }
  void join() {
    if (thread_.joinable()) thread_.join();
  }
  // Steps whose condition held in time.
  int in_time() const { return in_time_; }

 private:
  void run() {
    for (size_t i = 0; i < steps_.size(); i++) {
      if (hosttest::poll_until(steps_[i].ready)) {
        in_time_++;
      } else {
        ADD_FAILURE() << "the condition of step " << i + 1 << " did not come true";
      }
      steps_[i].act();
    }
  }
  std::vector<Step> steps_;
  std::atomic<int> in_time_{0};
  std::thread thread_;
};
