// ReachabilityCallback receives reachability events from the app.
//
// A native-implemented interface; the library itself has no implementation.
#pragma once

#include <memory>

#include "engine_foundation_gen/reachability_error.h"
#include "engine_foundation_gen/reachability_event.h"
#include "engine_foundation_gen/unique_object_identifier.h"

namespace engine_foundation_gen {

class ReachabilityCallback {
 public:
  virtual ~ReachabilityCallback() {}

  virtual void on_success(reachability_event event,
                          const std::shared_ptr<UniqueObjectIdentifier>& identifier) = 0;

  virtual void on_error(reachability_error error) = 0;
};

}  // namespace engine_foundation_gen
