/*
 * Lets the app's event loop serve as a task runner: each closure is copied into a task object that
 * the loop executes.
 */
#include "engine_foundation/event_loop_ref.h"

#include <utility>

#include "engine_foundation/fn_task.h"

namespace engine_foundation {

EventLoopRef::EventLoopRef(std::shared_ptr<engine_foundation_gen::EventLoop> event_loop)
    : event_loop_(std::move(event_loop)) {}

EventLoopRef::~EventLoopRef() = default;

void EventLoopRef::post(const std::function<void()>& closure) {
  event_loop_->post(std::make_shared<FnTask>(closure));
}

}  // namespace engine_foundation
