// Registers the class info of the CredentialsRequestStatus binding.
#include "engine_foundation_jni/native_credentials_request_status.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeCredentialsRequestStatus);

}  // namespace jnikit_generated
