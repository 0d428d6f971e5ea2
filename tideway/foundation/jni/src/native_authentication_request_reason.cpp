// Registers the class info of the AuthenticationRequestReason binding.
#include "jnikit_generated/native_authentication_request_reason.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAuthenticationRequestReason);

}  // namespace jnikit_generated
