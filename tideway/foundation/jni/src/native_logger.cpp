// The exported natives of Logger$CppProxy.
#include "engine_foundation_jni/native_logger.h"

#include "jnikit/marshal.h"

namespace jnikit_generated {

// Lets Java write to a native Logger. Each level has its own exported function, and all of them
// hand the handle, a pointer to the Logger member and the Java string to one shared helper, so
// they differ only in the member chosen. A null message comes back to Java as an exception.
JNIKIT_REGISTER_CLASS(NativeLogger);

}  // namespace jnikit_generated

using namespace jnikit_generated;

// The JVM finds this function by its name, in which _00024 stands for the dollar sign and _1 for
// an underscore. It therefore belongs to native_d of Logger$CppProxy, and a rename on one side
// alone breaks the link.
extern "C" JNIEXPORT void JNICALL Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1d(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_message) {
  NativeLogger::call<::jnikit::String>(jni_env, native_ref, &::engine_foundation_gen::Logger::d,
                                       j_message);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1e(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_message) {
  NativeLogger::call<::jnikit::String>(jni_env, native_ref, &::engine_foundation_gen::Logger::e,
                                       j_message);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1i(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_message) {
  NativeLogger::call<::jnikit::String>(jni_env, native_ref, &::engine_foundation_gen::Logger::i,
                                       j_message);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1v(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_message) {
  NativeLogger::call<::jnikit::String>(jni_env, native_ref, &::engine_foundation_gen::Logger::v,
                                       j_message);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1w(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_message) {
  NativeLogger::call<::jnikit::String>(jni_env, native_ref, &::engine_foundation_gen::Logger::w,
                                       j_message);
}

// Ends the proxy's ownership; the same handle must not reach the level functions afterwards.
extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_Logger_00024CppProxy_nativeDestroy(JNIEnv* jni_env, jobject thiz,
                                                                     jlong native_ref) {
  NativeLogger::destroy(jni_env, thiz, native_ref);
}
