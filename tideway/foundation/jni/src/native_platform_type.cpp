// Registers the class info of the PlatformType binding.
#include "engine_foundation_jni/native_platform_type.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativePlatformType);

}  // namespace jnikit_generated
