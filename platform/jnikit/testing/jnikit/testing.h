// Helpers for tests that run the kit inside a JVM: names and messages of
// Java objects, and catching the kit's exceptions. Call on an attached
// thread; every helper checks the exceptions of its own JNI calls.
#pragma once

#include <jni.h>

#include <stdexcept>
#include <string>

#include "jnikit/exception.h"
#include "jnikit/global_ref.h"
#include "jnikit/marshal.h"

namespace jnikit_testing {

// The binary name of the object's class ("java.lang.Error").
inline std::string class_name(JNIEnv* env, jobject object) {
  jnikit::LocalRef<jclass> clazz(env, env->GetObjectClass(object));
  jnikit::LocalRef<jclass> class_class(env, env->FindClass("java/lang/Class"));
  jmethodID get_name = env->GetMethodID(class_class.get(), "getName", "()Ljava/lang/String;");
  jnikit::LocalRef<jstring> name(
      env, static_cast<jstring>(env->CallObjectMethod(clazz.get(), get_name)));
  jnikit::jniExceptionCheck(env);
  return jnikit::String::to_native(env, name.get());
}

// The throwable's getMessage(), or "<null>".
inline std::string message_of(JNIEnv* env, jthrowable throwable) {
  jnikit::LocalRef<jclass> clazz(env, env->FindClass("java/lang/Throwable"));
  jmethodID get_message = env->GetMethodID(clazz.get(), "getMessage", "()Ljava/lang/String;");
  jnikit::LocalRef<jstring> message(
      env, static_cast<jstring>(env->CallObjectMethod(throwable, get_message)));
  jnikit::jniExceptionCheck(env);
  return message ? jnikit::String::to_native(env, message.get()) : "<null>";
}

// Runs `body`, which must throw jnikit::jni_exception, and returns it.
template <class F>
jnikit::jni_exception expect_jni_exception(F&& body) {
  try {
    body();
  } catch (const jnikit::jni_exception& e) {
    return e;
  }
  throw std::logic_error("no jni_exception was thrown");
}

}  // namespace jnikit_testing
