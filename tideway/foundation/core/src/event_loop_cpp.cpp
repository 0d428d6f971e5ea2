#include "engine_foundation/event_loop_cpp.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>
#include <utility>

#include "engine_foundation/fn_task.h"
#include "engine_foundation/log.h"
#include "thread_safety/mutex.h"

namespace engine_foundation {

using thread_safety::MutexLock;

struct EventLoopCpp::Core {
  // The loop body, on the launched thread. The closures run with neither
  // lock held, so that one may post to its own loop.
  void run_loop() EXCLUDES(queue_mutex, exit_mutex);
  // Calls one closure of the queue; one that throws is logged.
  void run_closure(const std::function<void()>& closure) EXCLUDES(queue_mutex, exit_mutex);

  thread_safety::Mutex queue_mutex;
  // Signalled when a closure is queued or stop is requested; waited on
  // under queue_mutex.
  std::condition_variable queue_cv;
  bool stop GUARDED_BY(queue_mutex) = false;
  std::deque<std::function<void()>> queue GUARDED_BY(queue_mutex);
  // Set by the loop thread when it enters the loop.
  bool started GUARDED_BY(queue_mutex) = false;
  std::thread::id loop_thread GUARDED_BY(queue_mutex);

  thread_safety::Mutex exit_mutex;
  // Signalled when finished is set; waited on under exit_mutex.
  std::condition_variable exit_cv;
  // Set by the loop thread as its last act.
  bool finished GUARDED_BY(exit_mutex) = false;
};

EventLoopCpp::EventLoopCpp(const std::shared_ptr<engine_foundation_gen::ThreadLauncher>& launcher,
                           std::string thread_name)
    : core_(std::make_shared<Core>()) {
  auto task = std::make_shared<FnTask>([core = core_] { core->run_loop(); });
  try {
    launcher->start_thread(engine_foundation_gen::optional<std::string>(std::move(thread_name)),
                           task);
  } catch (...) {
    // The launcher may still hold the task and run it later; it must find
    // the loop stopped.
    MutexLock lock(core_->queue_mutex);
    core_->stop = true;
    throw;
  }
}

EventLoopCpp::~EventLoopCpp() {
  std::deque<std::function<void()>> dropped;
  bool wait_for_thread;
  {
    MutexLock lock(core_->queue_mutex);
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
  MutexLock lock(core_->exit_mutex);
  while (!core_->finished) core_->exit_cv.wait(lock.forWait());
}

void EventLoopCpp::set_stopped_observer(std::function<void()> observer) {
  stopped_observer_ = std::move(observer);
}

void EventLoopCpp::post(const std::function<void()>& closure) {
  {
    MutexLock lock(core_->queue_mutex);
    core_->queue.push_back(closure);
  }
  core_->queue_cv.notify_one();
}

void EventLoopCpp::Core::run_loop() {
  {
    MutexLock lock(queue_mutex);
    started = true;
    loop_thread = std::this_thread::get_id();
  }
  std::deque<std::function<void()>> dropped;
  for (;;) {
    std::function<void()> closure;
    {
      MutexLock lock(queue_mutex);
      // Stop is tested before the queue: once requested, nothing more runs.
      while (!stop && queue.empty()) queue_cv.wait(lock.forWait());
      if (stop) {
        dropped.swap(queue);
        break;
      }
      closure = std::move(queue.front());
      queue.pop_front();
    }
    run_closure(closure);
    // Destroying the closure may release the loop's last owner; the
    // destructor then only sets stop, and the next turn ends the loop.
    closure = nullptr;
  }
  // Closures abandoned at stop are released here, on the loop thread.
  dropped.clear();
  MutexLock lock(exit_mutex);
  finished = true;
  exit_cv.notify_one();
}

void EventLoopCpp::Core::run_closure(const std::function<void()>& closure) {
  try {
    closure();
  } catch (const std::exception& e) {
    log_error("event loop closure failed: %s", e.what());
  } catch (...) {
    log_error("event loop closure failed with an unknown error");
  }
}

}  // namespace engine_foundation
