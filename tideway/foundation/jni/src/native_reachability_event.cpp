// Registers the class info of the ReachabilityEvent binding.
#include "engine_foundation_jni/native_reachability_event.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeReachabilityEvent);

}  // namespace jnikit_generated
