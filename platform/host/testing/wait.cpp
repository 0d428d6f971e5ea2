#include "platform/host/testing/wait.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace hosttest {

bool poll_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void Latch::open() {
  std::lock_guard<std::mutex> lock(mutex_);
  open_ = true;
  opened_.notify_all();
}

bool Latch::is_open() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

bool Latch::wait(std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return opened_.wait_for(lock, limit, [this] { return open_; });
}

namespace {

// The latches of the threads watching this thread, opened by the C++
// runtime as the thread exits (thread-local destructors run before the
// thread counts as ended for a join).
struct ExitWatch {
  std::vector<std::shared_ptr<Latch>> latches;
  ~ExitWatch() {
    for (const std::shared_ptr<Latch>& l : latches) l->open();
  }
};

thread_local ExitWatch t_exit_watch;

}  // namespace

ThreadEnd::ThreadEnd() : latch_(std::make_shared<Latch>()) {}

void ThreadEnd::watch_this_thread() {
  std::vector<std::shared_ptr<Latch>>& latches = t_exit_watch.latches;
  if (std::find(latches.begin(), latches.end(), latch_) == latches.end()) latches.push_back(latch_);
}

bool ThreadEnd::ended() const { return latch_->is_open(); }

bool ThreadEnd::wait(std::chrono::milliseconds limit) const { return latch_->wait(limit); }

}  // namespace hosttest
