// EventLoopRef runs closures on one of the app's event loops (for the service
// provider's UI thread handler, the UI thread). Ordering and the thread are
// those of the app's loop; this class adds no locking.
#pragma once

#include <functional>
#include <memory>

#include "engine_foundation/single_thread_task_runner.h"
#include "engine_foundation_gen/event_loop.h"

namespace engine_foundation {

class EventLoopRef final : public SingleThreadTaskRunner {
 public:
  explicit EventLoopRef(std::shared_ptr<engine_foundation_gen::EventLoop> event_loop);
  ~EventLoopRef();

  // Wraps a copy of `closure` in a new FnTask and posts it to the app's loop.
  // An error of the app's loop is thrown to the caller.
  void post(const std::function<void()>& closure) override;

 private:
  std::shared_ptr<engine_foundation_gen::EventLoop> event_loop_;
};

}  // namespace engine_foundation
