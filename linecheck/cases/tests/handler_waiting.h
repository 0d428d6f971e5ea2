// Holds a worker back until its handler waits for a key. The current colour
// is shared by every thread that draws, and a handler draws its buttons as
// its wait begins: a worker that drew at that moment could take the buttons'
// colour. Gated nodes make the worker's first open wait for the handler.
#ifndef LINECHECK_CASES_TESTS_HANDLER_WAITING_H
#define LINECHECK_CASES_TESTS_HANDLER_WAITING_H

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "platform/host/operator_wait.h"
#include "platform/host/testing/fake_evdev.h"
#include "platform/host/testing/fake_kernel.h"

class HandlerWaiting {
 public:
  HandlerWaiting() {
    self() = this;
    operator_wait_set_listener(report);
  }
  ~HandlerWaiting() {
    operator_wait_set_listener(nullptr);
    self() = nullptr;
  }
  // Closes the gate again, for the next run of a handler.
  void rearm() {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_ = false;
  }
  // Bounded for a broken test.
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(30), [this] { return waiting_; });
  }

 private:
  static HandlerWaiting*& self() {
    static HandlerWaiting* w;
    return w;
  }
  static void report(enum operator_wait_kind kind) {
    HandlerWaiting* w = self();
    if (w == nullptr || kind != OPERATOR_WAIT_KEY) return;
    std::lock_guard<std::mutex> lock(w->mutex_);
    w->waiting_ = true;
    w->cv_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  bool waiting_ = false;
};

// A plain file whose opens wait for the handler.
class GatedFile : public hosttest::FakeNode {
 public:
  explicit GatedFile(HandlerWaiting& waiting) : waiting_(waiting) {}
  int open(const std::string& host_path, int flags) override {
    waiting_.wait();
    return FakeNode::open(host_path, flags);
  }

 private:
  HandlerWaiting& waiting_;
};

// An input device whose opens wait for the handler.
class GatedEvdev : public hosttest::FakeEvdev {
 public:
  explicit GatedEvdev(HandlerWaiting& waiting) : waiting_(waiting) {}
  int open(const std::string& host_path, int flags) override {
    waiting_.wait();
    return FakeEvdev::open(host_path, flags);
  }

 private:
  HandlerWaiting& waiting_;
};

#endif
