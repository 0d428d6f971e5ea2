// Registers the class info of the AuthenticationRequestReason binding.
#include "engine_foundation_jni/native_authentication_request_reason.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAuthenticationRequestReason);

}  // namespace jnikit_generated
