// Plays the outside world beside a case that runs on the test's thread: each
// step waits until its condition holds (checked every real millisecond for
// up to ten seconds, then it runs anyway, so that a broken case ends) and
// then acts, such as plugging a headset in or sending a key event.
#ifndef LINECHECK_CASES_TESTS_STEP_THREAD_H
#define LINECHECK_CASES_TESTS_STEP_THREAD_H

#include <time.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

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
    for (Step& s : steps_) {
      bool ok = false;
      for (int i = 0; i < 10000 && !(ok = s.ready()); i++) {
        struct timespec ms = {0, 1000000};
        nanosleep(&ms, nullptr);
      }
      if (ok) in_time_++;
      s.act();
    }
  }
  std::vector<Step> steps_;
  std::atomic<int> in_time_{0};
  std::thread thread_;
};

#endif
