// The JavaProxy of DeviceInfoProvider: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_device_info_provider.h"

#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Reads the screen size from a Java object for native callers. Both getters take one path: get the
// calling thread's JNIEnv, open a local frame, call the Java method by its stored id, raise a Java
// exception as a native one, then convert the jint.
JNIKIT_REGISTER_CLASS(NativeDeviceInfoProvider);

int32_t NativeDeviceInfoProvider::JavaProxy::get_screen_width_pixels() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeDeviceInfoProvider>::get();
  // Nothing may use this value before the exception check, since a method that threw leaves no
  // meaningful result.
  jint j_result = env->CallIntMethod(java_object(), data.method_get_screen_width_pixels);
  ::jnikit::jniExceptionCheck(env);
  return ::jnikit::I32::to_native(env, j_result);
}

int32_t NativeDeviceInfoProvider::JavaProxy::get_screen_height_pixels() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeDeviceInfoProvider>::get();
  jint j_result = env->CallIntMethod(java_object(), data.method_get_screen_height_pixels);
  ::jnikit::jniExceptionCheck(env);
  return ::jnikit::I32::to_native(env, j_result);
}

}  // namespace jnikit_generated
