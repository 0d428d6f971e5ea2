/*
 * Wraps a closure as a task; what the closure throws leaves execute.
 */
#include "engine_foundation/fn_task.h"

#include <utility>

namespace engine_foundation {

FnTask::FnTask(std::function<void()> closure) : closure_(std::move(closure)) {}

FnTask::~FnTask() = default;

void FnTask::execute() { closure_(); }

}  // namespace engine_foundation
