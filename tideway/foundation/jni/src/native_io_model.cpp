// The JavaProxy of IoModel: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_io_model.h"

#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Asks a Java object for the app's two storage paths. Each call goes to Java again, as nothing is
// kept here, and the result is copied into a std::string before the local frame closes.
JNIKIT_REGISTER_CLASS(NativeIoModel);

std::string NativeIoModel::JavaProxy::get_application_cache_path() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeIoModel>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_application_cache_path);
  ::jnikit::jniExceptionCheck(env);
  // A null path is not turned into an empty string: it fails a kit assertion and throws.
  return ::jnikit::String::to_native(env, static_cast<jstring>(j_result));
}

std::string NativeIoModel::JavaProxy::get_application_permanent_path() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeIoModel>::get();
  jobject j_result =
      env->CallObjectMethod(java_object(), data.method_get_application_permanent_path);
  ::jnikit::jniExceptionCheck(env);
  // Null fails here in the same way as for the cache path.
  return ::jnikit::String::to_native(env, static_cast<jstring>(j_result));
}

}  // namespace jnikit_generated
