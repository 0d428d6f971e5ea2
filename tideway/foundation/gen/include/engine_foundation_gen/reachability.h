// Reachability is the app's network reachability monitor.
//
// Implemented by the app. Callable from any thread attached to the VM.
#pragma once

#include <memory>

#include "engine_foundation_gen/reachability_callback.h"
#include "engine_foundation_gen/reachability_event.h"
#include "engine_foundation_gen/unique_object_identifier.h"

namespace engine_foundation_gen {

class Reachability {
 public:
  virtual ~Reachability() {}

  // Registers `callback` for `event` under `identifier`.
  virtual void register_for_event_if_necessary(
      reachability_event event, const std::shared_ptr<ReachabilityCallback>& callback,
      const std::shared_ptr<UniqueObjectIdentifier>& identifier) = 0;

  // Removes the registration made under `identifier`.
  virtual void unregister_from_event(const std::shared_ptr<UniqueObjectIdentifier>& identifier) = 0;

  virtual bool is_reachability_supported() = 0;
};

}  // namespace engine_foundation_gen
