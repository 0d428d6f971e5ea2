// EventLoopCpp is a native queue of closures served by one thread that the
// app's ThreadLauncher starts.
//
// Any thread may post. Closures run one at a time, in posting order, on the
// launched thread and never while the queue lock is held, so a closure may
// post to its own loop. A closure that throws is logged at error level and the
// loop goes on with the next one.
//
// Destruction stops the loop: closures still queued are dropped without
// running. Destroyed from another thread, the destructor waits until the loop
// thread has finished its current closure and left the loop (it does not wait
// for a thread that has not started yet; such a thread exits as soon as it
// starts). Destroyed on its own loop thread (its last owner released by one
// of its closures), the destructor returns at once and the loop ends after
// the current closure. Posting after destruction has begun is not supported.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine_foundation/single_thread_task_runner.h"
#include "engine_foundation_gen/thread_launcher.h"

namespace engine_foundation {

class EventLoopCpp final : public SingleThreadTaskRunner {
 public:
  // Starts the loop thread through `launcher` with `thread_name` and returns
  // without waiting for it. An error of `start_thread` is thrown to the
  // caller; a task the launcher still runs later then exits at once.
  EventLoopCpp(const std::shared_ptr<engine_foundation_gen::ThreadLauncher>& launcher,
               std::string thread_name);
  ~EventLoopCpp();

  void post(const std::function<void()>& closure) override;

  // Test seam: called by the destructor on the destroying thread once the
  // loop is stopped (no further closure will start), before it waits for
  // the running one.
  void set_stopped_observer(std::function<void()> observer);

 private:
  // The queue, locks and flags, and the loop body. The loop thread's task
  // shares ownership, so the loop thread never touches freed memory, whenever
  // the loop object goes.
  struct Core;

  std::shared_ptr<Core> core_;
  std::function<void()> stopped_observer_;
};

}  // namespace engine_foundation
