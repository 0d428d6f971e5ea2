// Registers the class info of the ReachabilityError binding.
#include "engine_foundation_jni/native_reachability_error.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeReachabilityError);

}  // namespace jnikit_generated
