// EventLoop is a thread of the app that runs posted tasks one after another.
//
// Implemented by the app (for example its UI thread). Callable from any
// thread attached to the VM.
#pragma once

#include <memory>

#include "engine_foundation_gen/async_task.h"

namespace engine_foundation_gen {

class EventLoop {
 public:
  virtual ~EventLoop() {}

  // Queues `runnable`; the loop calls its execute later on the loop's thread.
  virtual void post(const std::shared_ptr<AsyncTask>& runnable) = 0;
};

}  // namespace engine_foundation_gen
