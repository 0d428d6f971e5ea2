// Binding of the natively implemented interface ReachabilityCallback: Java holds the
// native object as a ReachabilityCallback$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/reachability_callback.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeReachabilityCallback final
    : public ::jnikit::JniCppInterface<::engine_foundation_gen::ReachabilityCallback,
                                       NativeReachabilityCallback> {
 private:
  NativeReachabilityCallback()
      : JniCppInterface("com/corvel/engine/foundation/ReachabilityCallback$CppProxy") {}
  friend ::jnikit::JniClass<NativeReachabilityCallback>;
};

}  // namespace jnikit_generated
