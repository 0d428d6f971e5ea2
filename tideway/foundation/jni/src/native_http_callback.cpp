// The exported natives of HttpCallback$CppProxy.
#include "engine_foundation_jni/native_http_callback.h"

#include "engine_foundation_jni/native_http_engine_code.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Carries HTTP answers given in Java to the native callback. Each answer finds its target through
// the native_ref handle, converts the arguments and calls it, all inside a try block, because a
// C++ exception must not unwind into the JVM. The destroy entry gives up that handle.
JNIKIT_REGISTER_CLASS(NativeHttpCallback);
JNIKIT_REGISTER_CLASS(NativeHttpEngineCode);

}  // namespace jnikit_generated

using namespace jnikit_generated;

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_HttpCallback_00024CppProxy_native_1onNetworkError(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jobject j_code) {
  try {
    auto& ref = NativeHttpCallback::from_ref(jni_env, native_ref);
    // A null code throws here, so the callback is not called with a made-up value.
    auto code = NativeHttpEngineCode::to_native(jni_env, j_code);
    ref.on_network_error(code);
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, )
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_HttpCallback_00024CppProxy_native_1onSuccess(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jobject j_code, jstring j_body) {
  try {
    auto& ref = NativeHttpCallback::from_ref(jni_env, native_ref);
    auto code = NativeHttpEngineCode::to_native(jni_env, j_code);
    // A null body arrives as absent, which the callback can tell from an empty string.
    auto body = ::jnikit::Optional<::jnikit::String>::to_native(jni_env, j_body);
    ref.on_success(code, body);
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, )
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_HttpCallback_00024CppProxy_nativeDestroy(JNIEnv* jni_env,
                                                                           jobject thiz,
                                                                           jlong native_ref) {
  // The handle must not be used for further calls after this.
  NativeHttpCallback::destroy(jni_env, thiz, native_ref);
}
