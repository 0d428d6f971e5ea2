// The exported natives of UniqueObjectIdentifier$CppProxy.
#include "engine_foundation_jni/native_unique_object_identifier.h"

#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Lets Java compare a native identifier and read its text. Each call resolves the handle and runs
// inside a try block, so a native failure becomes a Java exception.
JNIKIT_REGISTER_CLASS(NativeUniqueObjectIdentifier);

}  // namespace jnikit_generated

using namespace jnikit_generated;

extern "C" JNIEXPORT jboolean JNICALL
Java_com_corvel_engine_foundation_UniqueObjectIdentifier_00024CppProxy_native_1isEquals(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jobject j_other) {
  try {
    auto& ref = NativeUniqueObjectIdentifier::from_ref(jni_env, native_ref);
    // Only a proxy of a native identifier converts; null and foreign Java implementations both
    // arrive as an empty pointer.
    auto other = NativeUniqueObjectIdentifier::to_native(jni_env, j_other);
    return ::jnikit::Bool::to_java(jni_env, ref.is_equals(other));
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, JNI_FALSE)
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_corvel_engine_foundation_UniqueObjectIdentifier_00024CppProxy_native_1asString(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {
  try {
    auto& ref = NativeUniqueObjectIdentifier::from_ref(jni_env, native_ref);
    // release gives up the holder's ownership, otherwise its destructor would delete the reference
    // being returned.
    return ::jnikit::String::to_java(jni_env, ref.as_string()).release();
  }
  // The null is only a placeholder, as Java sees the exception.
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, nullptr)
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_UniqueObjectIdentifier_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  NativeUniqueObjectIdentifier::destroy(jni_env, thiz, native_ref);
}
