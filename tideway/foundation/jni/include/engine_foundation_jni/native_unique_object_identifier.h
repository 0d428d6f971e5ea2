// Binding of the natively implemented interface UniqueObjectIdentifier: Java holds the
// native object as a UniqueObjectIdentifier$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/unique_object_identifier.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeUniqueObjectIdentifier final
    : public ::jnikit::JniCppInterface<::engine_foundation_gen::UniqueObjectIdentifier,
                                       NativeUniqueObjectIdentifier> {
 private:
  NativeUniqueObjectIdentifier()
      : JniCppInterface("com/corvel/engine/foundation/UniqueObjectIdentifier$CppProxy") {}
  friend ::jnikit::JniClass<NativeUniqueObjectIdentifier>;
};

}  // namespace jnikit_generated
