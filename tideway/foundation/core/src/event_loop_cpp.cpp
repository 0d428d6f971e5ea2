#include "engine_foundation/event_loop_cpp.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "engine_foundation/fn_task.h"
#include "engine_foundation/log.h"

namespace engine_foundation {

struct EventLoopCpp::Core {
  // Guards stop, started, loop_thread and queue.
  std::mutex queue_mutex;
  // Signalled when a closure is queued or stop is requested.
  std::condition_variable queue_cv;
  bool stop = false;
  std::deque<std::function<void()>> queue;
  // Set by the loop thread when it enters the loop.
  bool started = false;
  std::thread::id loop_thread;

  // Guards finished, which the loop thread sets as its last act.
  std::mutex exit_mutex;
  std::condition_variable exit_cv;
  bool finished = false;
};

EventLoopCpp::EventLoopCpp(const std::shared_ptr<engine_foundation_gen::ThreadLauncher>& launcher,
                           std::string thread_name)
    : core_(std::make_shared<Core>()) {
  auto task = std::make_shared<FnTask>([core = core_] { run_loop(core); });
  try {
    launcher->start_thread(engine_foundation_gen::optional<std::string>(std::move(thread_name)),
                           task);
  } catch (...) {
    // The launcher may still hold the task and run it later; it must find
    // the loop stopped.
    std::lock_guard<std::mutex> lock(core_->queue_mutex);
    core_->stop = true;
    throw;
  }
}

EventLoopCpp::~EventLoopCpp() {
  std::deque<std::function<void()>> dropped;
  bool wait_for_thread;
  {
    std::lock_guard<std::mutex> lock(core_->queue_mutex);
    core_->stop = true;
    wait_for_thread = core_->started && core_->loop_thread != std::this_thread::get_id();
    if (!core_->started) {
      // No loop thread will drop them; a late one finds stop and exits.
      dropped.swap(core_->queue);
    }
  }
  core_->queue_cv.notify_one();
  dropped.clear();
  if (stopped_observer_) stopped_observer_();
  if (!wait_for_thread) {
    return;
  }
  std::unique_lock<std::mutex> lock(core_->exit_mutex);
  core_->exit_cv.wait(lock, [this] { return core_->finished; });
}

void EventLoopCpp::set_stopped_observer(std::function<void()> observer) {
  stopped_observer_ = std::move(observer);
}

void EventLoopCpp::post(const std::function<void()>& closure) {
  {
    std::lock_guard<std::mutex> lock(core_->queue_mutex);
    core_->queue.push_back(closure);
  }
  core_->queue_cv.notify_one();
}

void EventLoopCpp::run_loop(const std::shared_ptr<Core>& core) {
  {
    std::lock_guard<std::mutex> lock(core->queue_mutex);
    core->started = true;
    core->loop_thread = std::this_thread::get_id();
  }
  std::deque<std::function<void()>> dropped;
  for (;;) {
    std::function<void()> closure;
    {
      std::unique_lock<std::mutex> lock(core->queue_mutex);
      // Stop is tested before the queue: once requested, nothing more runs.
      core->queue_cv.wait(lock, [&] { return core->stop || !core->queue.empty(); });
      if (core->stop) {
        dropped.swap(core->queue);
        break;
      }
      closure = std::move(core->queue.front());
      core->queue.pop_front();
    }
    try {
      closure();
    } catch (const std::exception& e) {
      log_error("event loop closure failed: %s", e.what());
    } catch (...) {
      log_error("event loop closure failed with an unknown error");
    }
    // Destroying the closure may release the loop's last owner; the
    // destructor then only sets stop, and the next turn ends the loop.
    closure = nullptr;
  }
  // Closures abandoned at stop are released here, on the loop thread.
  dropped.clear();
  std::lock_guard<std::mutex> lock(core->exit_mutex);
  core->finished = true;
  core->exit_cv.notify_one();
}

}  // namespace engine_foundation
