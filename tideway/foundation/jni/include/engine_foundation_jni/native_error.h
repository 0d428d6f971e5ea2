// Binding of the record Error to the Java class
// com.corvel.engine.foundation.Error: field-wise copy of error_code and
// mErrorCode.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/error.h"
#include "jnikit/class_registry.h"
#include "jnikit/global_ref.h"

namespace jnikit_generated {

class NativeError final {
 public:
  using CppType = ::engine_foundation_gen::Error;
  using JniType = jobject;

  // A new Error object through the (I)V constructor.
  static ::jnikit::LocalRef<jobject> to_java(JNIEnv* env, const CppType& error);

  // Reads mErrorCode; a null object is a kit assertion.
  static CppType to_native(JNIEnv* env, jobject j_error);

  const ::jnikit::GlobalRef<jclass> clazz =
      ::jnikit::jniFindClass("com/corvel/engine/foundation/Error");
  const jmethodID constructor = ::jnikit::jniGetMethodID(clazz.get(), "<init>", "(I)V");
  const jfieldID field_error_code = ::jnikit::jniGetFieldID(clazz.get(), "mErrorCode", "I");

 private:
  NativeError() = default;
  friend ::jnikit::JniClass<NativeError>;
};

}  // namespace jnikit_generated
