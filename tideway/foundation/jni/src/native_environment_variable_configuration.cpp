// The JavaProxy of EnvironmentVariableConfiguration: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_environment_variable_configuration.h"

#include "engine_foundation_jni/native_device_info_provider.h"
#include "engine_foundation_jni/native_platform_type.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Lets native code read the app's environment settings from a Java object. Each getter calls Java
// on the caller's thread, checks for an exception and converts the returned reference while the
// local frame is still open. Null is handled by the converter of each type: a missing platform or
// locale name fails the call, a missing device info provider does not.
JNIKIT_REGISTER_CLASS(NativeDeviceInfoProvider);
JNIKIT_REGISTER_CLASS(NativeEnvironmentVariableConfiguration);
JNIKIT_REGISTER_CLASS(NativePlatformType);

::engine_foundation_gen::platform_type
NativeEnvironmentVariableConfiguration::JavaProxy::get_platform() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeEnvironmentVariableConfiguration>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_platform);
  ::jnikit::jniExceptionCheck(env);
  // A null enum object fails a kit assertion, which reaches the caller as an exception holding a
  // java.lang.Error.
  return NativePlatformType::to_native(env, j_result);
}

std::string NativeEnvironmentVariableConfiguration::JavaProxy::get_locale_name() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeEnvironmentVariableConfiguration>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_locale_name);
  ::jnikit::jniExceptionCheck(env);
  // The conversion finishes before the scope is destroyed, so the raw reference is still valid
  // here.
  return ::jnikit::String::to_native(env, static_cast<jstring>(j_result));
}

std::shared_ptr<::engine_foundation_gen::DeviceInfoProvider>
NativeEnvironmentVariableConfiguration::JavaProxy::get_device_info_provider() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeEnvironmentVariableConfiguration>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_device_info_provider);
  ::jnikit::jniExceptionCheck(env);
  // Null becomes an empty pointer, so callers must test the result.
  return NativeDeviceInfoProvider::to_native(env, j_result);
}

}  // namespace jnikit_generated
