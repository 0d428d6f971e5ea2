// Scheduler runs tasks repeatedly on the app's UI or background thread.
//
// Implemented by the app. The two 64-bit values are the app's own and are
// passed through unchanged, in order.
#pragma once

#include <cstdint>
#include <memory>

#include "engine_foundation_gen/async_task.h"
#include "engine_foundation_gen/scheduled_task_handler.h"

namespace engine_foundation_gen {

class Scheduler {
 public:
  virtual ~Scheduler() {}

  // A handler for `task` on the UI thread; empty when the app gives none.
  virtual std::shared_ptr<ScheduledTaskHandler> get_ui_thread_scheduled_task_handler(
      const std::shared_ptr<AsyncTask>& task, int64_t first, int64_t second) = 0;

  // A handler for `task` on a background thread; empty when the app gives none.
  virtual std::shared_ptr<ScheduledTaskHandler> get_bg_thread_scheduled_task_handler(
      const std::shared_ptr<AsyncTask>& task, int64_t first, int64_t second) = 0;
};

}  // namespace engine_foundation_gen
