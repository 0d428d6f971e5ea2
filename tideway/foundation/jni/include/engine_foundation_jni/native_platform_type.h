// Binding of the enum platform_type (the platform the app runs on) to the Java enum
// com.corvel.engine.foundation.PlatformType, by ordinal.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/platform_type.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

class NativePlatformType final
    : public ::jnikit::JniEnumBinding<::engine_foundation_gen::platform_type, NativePlatformType> {
 private:
  NativePlatformType() : JniEnumBinding("com/corvel/engine/foundation/PlatformType") {}
  friend ::jnikit::JniClass<NativePlatformType>;
};

}  // namespace jnikit_generated
