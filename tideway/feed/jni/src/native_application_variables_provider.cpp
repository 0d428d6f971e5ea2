// The JavaProxy of ApplicationVariablesProvider: calls the Java methods and
// converts their results.
#include "feed_jni/native_application_variables_provider.h"

#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeApplicationVariablesProvider);

namespace {

// One string getter of the app's object.
std::string string_of(jobject provider,
                      const jmethodID NativeApplicationVariablesProvider::*getter) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeApplicationVariablesProvider>::get();
  jobject j_result = env->CallObjectMethod(provider, data.*getter);
  ::jnikit::jniExceptionCheck(env);
  return ::jnikit::String::to_native(env, static_cast<jstring>(j_result));
}

}  // namespace

int64_t NativeApplicationVariablesProvider::JavaProxy::get_app_id() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeApplicationVariablesProvider>::get();
  jlong j_result = env->CallLongMethod(java_object(), data.method_get_app_id);
  ::jnikit::jniExceptionCheck(env);
  return ::jnikit::I64::to_native(env, j_result);
}

std::string NativeApplicationVariablesProvider::JavaProxy::get_app_secret() {
  return string_of(java_object(), &NativeApplicationVariablesProvider::method_get_app_secret);
}

std::string NativeApplicationVariablesProvider::JavaProxy::get_user_agent() {
  return string_of(java_object(), &NativeApplicationVariablesProvider::method_get_user_agent);
}

std::string NativeApplicationVariablesProvider::JavaProxy::get_language_locale() {
  return string_of(java_object(), &NativeApplicationVariablesProvider::method_get_language_locale);
}

std::string NativeApplicationVariablesProvider::JavaProxy::get_country_code() {
  return string_of(java_object(), &NativeApplicationVariablesProvider::method_get_country_code);
}

std::string NativeApplicationVariablesProvider::JavaProxy::get_client_version() {
  return string_of(java_object(), &NativeApplicationVariablesProvider::method_get_client_version);
}

}  // namespace jnikit_generated
