// Binding of the natively implemented interface HttpCallback: Java holds the
// native object as a HttpCallback$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/http_callback.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeHttpCallback final
    : public ::jnikit::JniCppInterface<::engine_foundation_gen::HttpCallback, NativeHttpCallback> {
 private:
  NativeHttpCallback() : JniCppInterface("com/corvel/engine/foundation/HttpCallback$CppProxy") {}
  friend ::jnikit::JniClass<NativeHttpCallback>;
};

}  // namespace jnikit_generated
