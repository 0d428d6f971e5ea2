// Binding of the natively implemented interface CredentialsCallback: Java holds the
// native object as a CredentialsCallback$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/credentials_callback.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeCredentialsCallback final
    : public ::jnikit::JniCppInterface<::engine_foundation_gen::CredentialsCallback,
                                       NativeCredentialsCallback> {
 private:
  NativeCredentialsCallback()
      : JniCppInterface("com/corvel/engine/foundation/CredentialsCallback$CppProxy") {}
  friend ::jnikit::JniClass<NativeCredentialsCallback>;
};

}  // namespace jnikit_generated
