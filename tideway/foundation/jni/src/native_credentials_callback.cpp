// The exported natives of CredentialsCallback$CppProxy.
#include "engine_foundation_jni/native_credentials_callback.h"

#include "engine_foundation_jni/native_credentials_request_status.h"
#include "jnikit/exception.h"
#include "jnikit/kit_classes.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeCredentialsCallback);
JNIKIT_REGISTER_CLASS(NativeCredentialsRequestStatus);
JNIKIT_REGISTER_CLASS(::jnikit::HashMapJniInfo);
JNIKIT_REGISTER_CLASS(::jnikit::SetJniInfo);
JNIKIT_REGISTER_CLASS(::jnikit::IteratorJniInfo);
JNIKIT_REGISTER_CLASS(::jnikit::MapEntryJniInfo);

}  // namespace jnikit_generated

using namespace jnikit_generated;

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_CredentialsCallback_00024CppProxy_native_1onFetchingCredentials(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jobject j_credentials, jobject j_status) {
  try {
    auto& ref = NativeCredentialsCallback::from_ref(jni_env, native_ref);
    auto credentials = ::jnikit::Optional<::jnikit::StringMap>::to_native(jni_env, j_credentials);
    auto status = NativeCredentialsRequestStatus::to_native(jni_env, j_status);
    ref.on_fetching_credentials(credentials, status);
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, )
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_CredentialsCallback_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  NativeCredentialsCallback::destroy(jni_env, thiz, native_ref);
}
