// EventLoopCpp: the time from post to the closure running (one round trip
// back to the poster), and closures run per second from one and from four
// posting threads. The "Bare" variants do the same over a plain deque guarded
// by a mutex and a condition variable, for scale.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine_foundation/event_loop_cpp.h"
#include "fakes.h"

namespace {

using engine_foundation::EventLoopCpp;

// One consumer thread over a mutex, a condition variable and a deque.
class BareQueue {
 public:
  BareQueue() : thread_([this] { run(); }) {}
  // Closures still queued are dropped, as run() tests stop_ before it takes the next one; a
  // closure already running is finished first, because join waits for it.
  ~BareQueue() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }
  void post(const std::function<void()>& closure) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(closure);
    }
    cv_.notify_one();
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> closure;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) {
          return;
        }
        closure = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs without the lock, so posters are not held up and a closure may itself call post
      // without deadlock.
      closure();
    }
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  bool stop_ = false;
  // Must stay the last member: members are built in this order, and run() uses the others as soon
  // as the thread starts.
  std::thread thread_;
};

// The poster waits for its closure to signal back.
class Reply {
 public:
  void signal() {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    // Notified under the lock, so the waiter cannot leave wait() and destroy this Reply before
    // notify_one has returned. The all_ran in throughput lives for one iteration only and depends
    // on this.
    cv_.notify_one();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return done_; });
    done_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
};

template <typename Runner>
void round_trips(benchmark::State& state, Runner& runner) {
  Reply reply;
  for (auto _ : state) {
    runner.post([&reply] { reply.signal(); });
    reply.wait();
  }
  state.SetItemsProcessed(state.iterations());
}

template <typename Runner>
void throughput(benchmark::State& state, Runner& runner) {
  const int posters = static_cast<int>(state.range(0));
  constexpr int kPerIteration = 20000;
  // With 4 posters each thread posts 5000. A count that does not divide evenly rounds down, so
  // total is computed back from this: 3 posters would give 6666 each and 19998 in all.
  const int per_poster = kPerIteration / posters;
  for (auto _ : state) {
    std::atomic<int> ran{0};
    Reply all_ran;
    const int total = per_poster * posters;
    std::vector<std::thread> threads;
    for (int p = 0; p < posters; ++p) {
      threads.emplace_back([&] {
        for (int i = 0; i < per_poster; ++i) {
          runner.post([&] {
            // fetch_add returns the old value, so exactly one closure reaches total and signals.
            // Relaxed order is enough for counting; the mutex in Reply does the hand-over.
            if (ran.fetch_add(1, std::memory_order_relaxed) + 1 == total) {
              all_ran.signal();
            }
          });
        }
      });
    }
    for (auto& t : threads) {
      t.join();
    }
    // The closures refer to ran, total and all_ran on this stack, so the iteration must not end
    // before the last one has counted itself.
    all_ran.wait();
  }
  state.SetItemsProcessed(state.iterations() * per_poster * posters);
}

void BM_EventLoopCpp_PostToRun(benchmark::State& state) {
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  auto loop = std::make_shared<EventLoopCpp>(launcher, "bench");
  round_trips(state, *loop);
  loop.reset();
}

void BM_Bare_PostToRun(benchmark::State& state) {
  BareQueue queue;
  round_trips(state, queue);
}

void BM_EventLoopCpp_Throughput(benchmark::State& state) {
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  auto loop = std::make_shared<EventLoopCpp>(launcher, "bench");
  throughput(state, *loop);
  loop.reset();
}

void BM_Bare_Throughput(benchmark::State& state) {
  BareQueue queue;
  throughput(state, queue);
}

// Wall time, since the closures run on another thread while the poster sleeps, which the poster's
// own CPU time would not show.
BENCHMARK(BM_EventLoopCpp_PostToRun)->UseRealTime();
BENCHMARK(BM_Bare_PostToRun)->UseRealTime();
BENCHMARK(BM_EventLoopCpp_Throughput)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_Throughput)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
