// Binding of the natively implemented interface Logger: Java holds the
// native object as a Logger$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/logger.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeLogger final
    : public ::jnikit::JniCppInterface<::engine_foundation_gen::Logger, NativeLogger> {
 private:
  NativeLogger() : JniCppInterface("com/corvel/engine/foundation/Logger$CppProxy") {}
  friend ::jnikit::JniClass<NativeLogger>;
};

}  // namespace jnikit_generated
