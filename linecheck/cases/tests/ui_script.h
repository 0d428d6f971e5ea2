// Test harness for screens that wait for keys: a memory display behind the
// graphics core, and an operator script that answers each key wait.
//
// Keys are handed over inside the key queue's own wait: when the code under
// test blocks for a key, the next scripted key (once its condition holds) is
// queued and the wait returns; a condition that does not come true fails the
// test. Nothing depends on thread timing, and keys queued before a screen
// empties the queue are not lost. Time is a fake clock: sleeps and waits that
// run out take no real time.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>
#include <string.h>
#include <time.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/input_internal.h"
#include "display/menu.h"
#include "display/surface.h"
#include "display/tests/frame_check.h"
#include "platform/host/clock.h"
#include "platform/host/testing/fake_clock.h"
#include "platform/host/testing/wait.h"

// A display in memory. Every flip keeps the colour of the centre pixel and
// a copy of the frame shown.
class MemoryScreen {
 public:
  static const int kWidth = 720;
  static const int kHeight = 1280;

  MemoryScreen() : pixels_(kWidth * kHeight * 4) {
    self() = this;
    surface_ = {kWidth, kHeight, kWidth * 4, 4, pixels_.data()};
    backend_ = {init, flip, blank, exit};
    gr_init_backend(&backend_);
    ui_layout();
    ui_show_text(1);
  }
  ~MemoryScreen() { self() = nullptr; }

  int flips() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return (int)centres_.size();
  }
  // Centre colours of the flipped frames, as 0xRRGGBB.
  std::vector<uint32_t> centres() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return centres_;
  }
  // The frame shown by the last flip; with `flip`, also its number (the
  // flips so far).
  frametest::frame last_frame(int* flip = nullptr) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (flip != nullptr) *flip = (int)centres_.size();
    if (shown_.empty()) return frametest::frame();
    gr_surface shown = surface_;
    shown.data = const_cast<uint8_t*>(shown_.data());
    return frametest::frame(&shown);
  }
  // The first frame shown from now on for which `ok` holds (the last one
  // shown may already do): checked at each flip for up to ten real
  // seconds, then the last frame is returned anyway, so that a broken test
  // ends.
  frametest::frame frame_when(std::function<bool(const frametest::frame&)> ok) const {
    int seen = 0;
    frametest::frame f = last_frame(&seen);
    for (int i = 0; i < 10000 && !ok(f); i++) {
      struct timespec ms = {0, 1000000};
      nanosleep(&ms, nullptr);
      if (flips() != seen) f = last_frame(&seen);
    }
    return f;
  }
  // Whether any pixel of text row `row` (test-screen rows of 35 pixels) has
  // exactly the colour `rgb`.
  bool row_has(int row, uint32_t rgb) const {
    int bottom = 35 * (row - 1) + 69;
    for (int y = bottom - 35; y < bottom; y++) {
      for (int x = 0; x < kWidth; x++) {
        if (pixel(x, y) == rgb) return true;
      }
    }
    return false;
  }
  // Called at every flip, with the frame being shown (under the graphics
  // lock, so no other thread draws meanwhile).
  void on_flip(std::function<void(const gr_surface*)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    on_flip_ = std::move(observer);
  }
  uint32_t pixel(int x, int y) const {
    const uint8_t* p = &pixels_[(size_t)y * kWidth * 4 + (size_t)x * 4];
    return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
  }

 private:
  static MemoryScreen*& self() {
    static MemoryScreen* screen;
    return screen;
  }
  static gr_surface* init(gr_backend*) { return &self()->surface_; }
  static gr_surface* flip(gr_backend*) {
    MemoryScreen* s = self();
    std::lock_guard<std::mutex> lock(s->mutex_);
    s->centres_.push_back(s->pixel(kWidth / 2, kHeight / 2));
    s->shown_ = s->pixels_;
    if (s->on_flip_) s->on_flip_(&s->surface_);
    return &s->surface_;
  }
  static void blank(gr_backend*, bool) {}
  static void exit(gr_backend*) {}

  std::vector<uint8_t> pixels_;
  gr_surface surface_;
  gr_backend backend_;
  mutable std::mutex mutex_;
  std::vector<uint32_t> centres_;
  std::vector<uint8_t> shown_;
  std::function<void(const gr_surface*)> on_flip_;
};

// The operator: answers key waits from a script, on a fake clock.
class OperatorScript {
 public:
  OperatorScript() {
    self() = this;
    ops_ = {now, wall, sleep, timedwait, time_of_day, local_time};
    clock_set_ops(&ops_);
  }
  ~OperatorScript() {
    clock_set_ops(nullptr);
    self() = nullptr;
  }

  // Queues `key` at the next key wait.
  void press(int key) { add(key, nullptr); }
  // Queues `key` at the first key wait at which `ready` holds. A `ready`
  // that does not hold within hosttest::kWaitLimit of real time fails the
  // test, and the key is queued anyway so that the screen ends.
  void press_when(int key, std::function<bool()> ready) { add(key, std::move(ready)); }

  // Key waits that found the script empty and ran out.
  int idle_waits() const { return idle_waits_; }
  hosttest::FakeClock& clock() { return clock_; }

 private:
  struct step {
    int key;
    std::function<bool()> ready;
  };
  // A screen that keeps waiting once the script is over gets Power (back in
  // a menu, fail in a verdict wait), so a broken test ends instead of hanging.
  static const int kIdleWaitsBeforePower = 200;

  void add(int key, std::function<bool()> ready) {
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.push_back({key, std::move(ready)});
  }
  static OperatorScript*& self() {
    static OperatorScript* script;
    return script;
  }
  static int now(struct timespec* ts) { return self()->clock_.do_now(ts); }
  static time_t wall(void) { return self()->clock_.do_wall(); }
  static int sleep(const struct timespec* d) { return self()->clock_.do_sleep(d); }
  static int time_of_day(struct timeval* tv) { return self()->clock_.do_time_of_day(tv); }
  static struct tm* local_time(const time_t* t, struct tm* out) {
    return self()->clock_.do_local_time(t, out);
  }
  static int timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* dl) {
    OperatorScript* s = self();
    step next{-1, nullptr};
    {
      std::lock_guard<std::mutex> lock(s->mutex_);
      if (!s->steps_.empty()) {
        next = std::move(s->steps_.front());
        s->steps_.pop_front();
      }
    }
    if (next.key < 0 && ++s->idle_waits_ > kIdleWaitsBeforePower) {
      next.key = KEY_POWER;
      s->idle_waits_ = 0;
    }
    if (next.key < 0) return s->clock_.do_timedwait(cond, mutex, dl);
    s->idle_waits_ = 0;
    // The caller holds the queue mutex, as in a real wait: give it up while
    // the key is queued.
    pthread_mutex_unlock(mutex);
    if (next.ready && !hosttest::poll_until(next.ready)) {
      ADD_FAILURE() << "the condition for key " << next.key << " did not come true";
    }
    key_queue_push(next.key);
    pthread_mutex_lock(mutex);
    return 0;
  }

  hosttest::FakeClock clock_;
  clock_ops ops_;
  std::mutex mutex_;
  std::deque<step> steps_;
  std::atomic<int> idle_waits_{0};
};
