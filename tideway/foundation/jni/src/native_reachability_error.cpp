// Registers the class info of the ReachabilityError binding.
#include "jnikit_generated/native_reachability_error.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeReachabilityError);

}  // namespace jnikit_generated
