// The JavaProxy of LoggerOutput: converts the arguments, calls the Java method and
// converts its result.
#include "jnikit_generated/native_logger_output.h"

#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Forwards five logging calls from C++ to a Java object. Each takes the same path: get the
// thread's JNIEnv, open a local scope, convert both strings, call the Java method by its stored ID
// and check for a Java exception. The methods differ only in that ID, so a change to the sequence
// belongs in all five.
JNIKIT_REGISTER_CLASS(NativeLoggerOutput);

void NativeLoggerOutput::JavaProxy::d(const std::string& tag, const std::string& message) {
  // A JNIEnv is valid only on its own thread, so it is fetched on each call and not kept in the
  // proxy.
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeLoggerOutput>::get();
  // The converted strings stay in named locals because the call below takes raw references from
  // get(); both are destroyed before scope, in reverse order of declaration.
  auto j_tag = ::jnikit::String::to_java(env, tag);
  auto j_message = ::jnikit::String::to_java(env, message);
  env->CallVoidMethod(java_object(), data.method_d, j_tag.get(), j_message.get());
  ::jnikit::jniExceptionCheck(env);
}

void NativeLoggerOutput::JavaProxy::e(const std::string& tag, const std::string& message) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeLoggerOutput>::get();
  auto j_tag = ::jnikit::String::to_java(env, tag);
  auto j_message = ::jnikit::String::to_java(env, message);
  // A Java exception does not unwind C++ code: the call simply returns with it pending, which is
  // why the check follows at once.
  env->CallVoidMethod(java_object(), data.method_e, j_tag.get(), j_message.get());
  ::jnikit::jniExceptionCheck(env);
}

void NativeLoggerOutput::JavaProxy::i(const std::string& tag, const std::string& message) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeLoggerOutput>::get();
  auto j_tag = ::jnikit::String::to_java(env, tag);
  auto j_message = ::jnikit::String::to_java(env, message);
  env->CallVoidMethod(java_object(), data.method_i, j_tag.get(), j_message.get());
  ::jnikit::jniExceptionCheck(env);
}

void NativeLoggerOutput::JavaProxy::v(const std::string& tag, const std::string& message) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeLoggerOutput>::get();
  auto j_tag = ::jnikit::String::to_java(env, tag);
  auto j_message = ::jnikit::String::to_java(env, message);
  env->CallVoidMethod(java_object(), data.method_v, j_tag.get(), j_message.get());
  ::jnikit::jniExceptionCheck(env);
}

void NativeLoggerOutput::JavaProxy::w(const std::string& tag, const std::string& message) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeLoggerOutput>::get();
  auto j_tag = ::jnikit::String::to_java(env, tag);
  auto j_message = ::jnikit::String::to_java(env, message);
  // The arguments are variadic, so the compiler does not compare their number, order or types with
  // the Java signature.
  env->CallVoidMethod(java_object(), data.method_w, j_tag.get(), j_message.get());
  ::jnikit::jniExceptionCheck(env);
}

}  // namespace jnikit_generated
