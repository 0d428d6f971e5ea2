// ScheduledTaskHandler controls one repeating task of the app's Scheduler.
//
// Implemented by the app. Callable from any thread attached to the VM.
#pragma once

#include <cstdint>

namespace engine_foundation_gen {

class ScheduledTaskHandler {
 public:
  virtual ~ScheduledTaskHandler() {}

  virtual void start() = 0;

  virtual void update_interval_in_millisec(int64_t interval) = 0;

  virtual void stop() = 0;
};

}  // namespace engine_foundation_gen
