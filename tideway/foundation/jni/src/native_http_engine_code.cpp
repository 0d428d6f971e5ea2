// Registers the class info of the HttpEngineCode binding.
#include "engine_foundation_jni/native_http_engine_code.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeHttpEngineCode);

}  // namespace jnikit_generated
