// The JavaProxy of LoggerOutput: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_logger_output.h"

#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Sends native log lines to a Java object. The five methods differ only in the method id they
// name, so each passes a pointer to that member to one helper, which does the conversion, the call
// and the exception check. An exception thrown by the Java logger therefore reaches the native
// code that was logging.
JNIKIT_REGISTER_CLASS(NativeLoggerOutput);

namespace {

// One log level: the tag and the message become two Java strings.
void forward(jobject output, const jmethodID NativeLoggerOutput::*level, const std::string& tag,
             const std::string& message) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeLoggerOutput>::get();
  auto j_tag = ::jnikit::String::to_java(env, tag);
  auto j_message = ::jnikit::String::to_java(env, message);
  // The member pointer picks the method id out of the class info, so the ids are read only after
  // that info has been fetched.
  env->CallVoidMethod(output, data.*level, j_tag.get(), j_message.get());
  ::jnikit::jniExceptionCheck(env);
}

}  // namespace

void NativeLoggerOutput::JavaProxy::d(const std::string& tag, const std::string& message) {
  // The pointer must name a method taking two strings, as the helper passes exactly those.
  forward(java_object(), &NativeLoggerOutput::method_d, tag, message);
}

void NativeLoggerOutput::JavaProxy::e(const std::string& tag, const std::string& message) {
  forward(java_object(), &NativeLoggerOutput::method_e, tag, message);
}

void NativeLoggerOutput::JavaProxy::i(const std::string& tag, const std::string& message) {
  forward(java_object(), &NativeLoggerOutput::method_i, tag, message);
}

void NativeLoggerOutput::JavaProxy::v(const std::string& tag, const std::string& message) {
  forward(java_object(), &NativeLoggerOutput::method_v, tag, message);
}

void NativeLoggerOutput::JavaProxy::w(const std::string& tag, const std::string& message) {
  forward(java_object(), &NativeLoggerOutput::method_w, tag, message);
}

}  // namespace jnikit_generated
