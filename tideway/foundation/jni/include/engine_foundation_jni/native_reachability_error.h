// Binding of the enum reachability_error (why a reachability event could not be reported) to the Java enum
// com.corvel.engine.foundation.ReachabilityError, by ordinal.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/reachability_error.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

class NativeReachabilityError final
    : public ::jnikit::JniEnumBinding<::engine_foundation_gen::reachability_error,
                                      NativeReachabilityError> {
 private:
  NativeReachabilityError() : JniEnumBinding("com/corvel/engine/foundation/ReachabilityError") {}
  friend ::jnikit::JniClass<NativeReachabilityError>;
};

}  // namespace jnikit_generated
