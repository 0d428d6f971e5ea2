// FnTask wraps a closure as the foundation's asynchronous task, so that the
// app's thread launcher or event loop can run it on a thread of its own.
#pragma once

#include <functional>

#include "engine_foundation_gen/async_task.h"

namespace engine_foundation {

class FnTask : public engine_foundation_gen::AsyncTask {
 public:
  explicit FnTask(std::function<void()> closure);
  ~FnTask() override;

  // Calls the closure; an empty closure throws std::bad_function_call.
  void execute() override;

 private:
  std::function<void()> closure_;
};

}  // namespace engine_foundation
