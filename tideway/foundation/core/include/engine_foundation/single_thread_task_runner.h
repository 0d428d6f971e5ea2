// A SingleThreadTaskRunner runs the closures it is given one at a time, in the
// order given, on one thread.
//
// Any thread may post. Runners are created with std::make_shared of the
// concrete class and owned through shared pointers; the destructor is
// protected and non-virtual, so a runner cannot be deleted through this base.
#pragma once

#include <functional>

namespace engine_foundation {

class SingleThreadTaskRunner {
 public:
  // Queues a copy of `closure` to run later on the runner's thread.
  virtual void post(const std::function<void()>& closure) = 0;

 protected:
  SingleThreadTaskRunner() = default;
  ~SingleThreadTaskRunner() = default;
  SingleThreadTaskRunner(const SingleThreadTaskRunner&) = delete;
  SingleThreadTaskRunner& operator=(const SingleThreadTaskRunner&) = delete;
};

}  // namespace engine_foundation
