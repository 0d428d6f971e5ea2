// Conversions of the Error record.
#include "engine_foundation_jni/native_error.h"

#include "jnikit/exception.h"
#include "jnikit/local_frame.h"

namespace jnikit_generated {

// Copies the error code between a native Error and a Java object, building a new object in each
// direction.
JNIKIT_REGISTER_CLASS(NativeError);

::jnikit::LocalRef<jobject> NativeError::to_java(JNIEnv* env, const CppType& error) {
  // No local frame is opened here, because closing one would free the reference being returned.
  const auto& data = ::jnikit::JniClass<NativeError>::get();
  ::jnikit::LocalRef<jobject> object(
      env, env->NewObject(data.clazz.get(), data.constructor, static_cast<jint>(error.error_code)));
  ::jnikit::jniExceptionCheck(env);
  return object;
}

// Null is refused by the assertion before the field is read.
NativeError::CppType NativeError::to_native(JNIEnv* env, jobject j_error) {
  JNIKIT_ASSERT(env, j_error);
  ::jnikit::JniLocalScope scope(env, 2);
  const auto& data = ::jnikit::JniClass<NativeError>::get();
  const jint code = env->GetIntField(j_error, data.field_error_code);
  ::jnikit::jniExceptionCheck(env);
  return CppType(static_cast<int32_t>(code));
}

}  // namespace jnikit_generated
