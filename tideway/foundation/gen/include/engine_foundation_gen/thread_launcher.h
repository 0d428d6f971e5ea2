// ThreadLauncher starts a thread of the app that runs a task.
//
// Implemented by the app. Callable from any thread attached to the VM.
#pragma once

#include <memory>
#include <string>

#include "engine_foundation_gen/async_task.h"
#include "engine_foundation_gen/optional.h"

namespace engine_foundation_gen {

class ThreadLauncher {
 public:
  virtual ~ThreadLauncher() {}

  // Starts a new thread, named `name` when one is given, that calls
  // runnable->execute(). Returns at once.
  virtual void start_thread(const optional<std::string>& name,
                            const std::shared_ptr<AsyncTask>& runnable) = 0;
};

}  // namespace engine_foundation_gen
