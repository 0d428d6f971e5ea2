// The exported natives of Logger$CppProxy.
#include "engine_foundation_jni/native_logger.h"

#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeLogger);

}  // namespace jnikit_generated

using namespace jnikit_generated;

namespace {

// One log level's native: the message, then the level's operation.
void log_at(JNIEnv* jni_env, jlong native_ref, jstring j_message,
            void (::engine_foundation_gen::Logger::*level)(const std::string&)) {
  try {
    auto& ref = NativeLogger::from_ref(jni_env, native_ref);
    auto message = ::jnikit::String::to_native(jni_env, j_message);
    (ref.*level)(message);
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, )
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1d(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_message) {
  log_at(jni_env, native_ref, j_message, &::engine_foundation_gen::Logger::d);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1e(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_message) {
  log_at(jni_env, native_ref, j_message, &::engine_foundation_gen::Logger::e);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1i(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_message) {
  log_at(jni_env, native_ref, j_message, &::engine_foundation_gen::Logger::i);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1v(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_message) {
  log_at(jni_env, native_ref, j_message, &::engine_foundation_gen::Logger::v);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1w(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_message) {
  log_at(jni_env, native_ref, j_message, &::engine_foundation_gen::Logger::w);
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_Logger_00024CppProxy_nativeDestroy(JNIEnv* jni_env, jobject thiz,
                                                                     jlong native_ref) {
  NativeLogger::destroy(jni_env, thiz, native_ref);
}
