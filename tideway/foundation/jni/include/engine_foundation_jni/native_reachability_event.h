// Binding of the enum reachability_event (a reachability event) to the Java enum
// com.corvel.engine.foundation.ReachabilityEvent, by ordinal.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/reachability_event.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

class NativeReachabilityEvent final
    : public ::jnikit::JniEnumBinding<::engine_foundation_gen::reachability_event,
                                      NativeReachabilityEvent> {
 private:
  NativeReachabilityEvent() : JniEnumBinding("com/corvel/engine/foundation/ReachabilityEvent") {}
  friend ::jnikit::JniClass<NativeReachabilityEvent>;
};

}  // namespace jnikit_generated
