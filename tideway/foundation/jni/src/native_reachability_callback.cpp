// The exported natives of ReachabilityCallback$CppProxy.
#include "engine_foundation_jni/native_reachability_callback.h"

#include "engine_foundation_jni/native_reachability_error.h"
#include "engine_foundation_jni/native_reachability_event.h"
#include "engine_foundation_jni/native_unique_object_identifier.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Delivers reachability results from Java to a native callback. The success and error entries
// resolve the handle, convert their arguments and only then call the callback, so a failed
// conversion leaves it untouched. Exceptions are caught at the boundary and turned into Java ones.
JNIKIT_REGISTER_CLASS(NativeReachabilityCallback);
JNIKIT_REGISTER_CLASS(NativeReachabilityError);
JNIKIT_REGISTER_CLASS(NativeReachabilityEvent);
JNIKIT_REGISTER_CLASS(NativeUniqueObjectIdentifier);

}  // namespace jnikit_generated

using namespace jnikit_generated;

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_ReachabilityCallback_00024CppProxy_native_1onSuccess(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jobject j_event, jobject j_identifier) {
  try {
    auto& ref = NativeReachabilityCallback::from_ref(jni_env, native_ref);
    auto event = NativeReachabilityEvent::to_native(jni_env, j_event);
    // A proxy of a native identifier leads back to that same native object. Any other Java
    // implementation gives an empty pointer, as null does.
    auto identifier = NativeUniqueObjectIdentifier::to_native(jni_env, j_identifier);
    ref.on_success(event, identifier);
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, )
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_ReachabilityCallback_00024CppProxy_native_1onError(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jobject j_error) {
  try {
    auto& ref = NativeReachabilityCallback::from_ref(jni_env, native_ref);
    auto error = NativeReachabilityError::to_native(jni_env, j_error);
    ref.on_error(error);
  }
  // The second macro argument is empty because the function returns void.
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, )
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_ReachabilityCallback_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  // Releases the native owner held by the Java proxy.
  NativeReachabilityCallback::destroy(jni_env, thiz, native_ref);
}
