// Helpers of the embedded-JVM effect tests.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "jvmtest.h"

namespace effects_test {

inline jclass findClass(const char* name) {
  JNIEnv* env = jvmtest::env();
  jclass cls = env->FindClass(name);
  if (!cls) ADD_FAILURE() << "missing class " << name << ": " << jvmtest::take_exception(env);
  return cls;
}

// Clears and returns the pending Java exception's toString(), or "" when
// none is pending.
inline std::string pendingException() {
  JNIEnv* env = jvmtest::env();
  jthrowable t = env->ExceptionOccurred();
  if (!t) return "";
  env->ExceptionClear();
  jclass object = env->FindClass("java/lang/Object");
  jmethodID toString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
  auto text = static_cast<jstring>(env->CallObjectMethod(t, toString));
  std::string out = "(toString failed)";
  if (!env->ExceptionCheck() && text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    out = chars;
    env->ReleaseStringUTFChars(text, chars);
  }
  env->ExceptionClear();
  if (text) env->DeleteLocalRef(text);
  env->DeleteLocalRef(object);
  env->DeleteLocalRef(t);
  return out;
}

// Calls of Java methods are followed by an exception check, as -Xcheck:jni
// wants; the tests read the pending exception through pendingException().
inline jboolean callBoolean(jobject object, const char* name) {
  JNIEnv* env = jvmtest::env();
  jclass cls = env->GetObjectClass(object);
  jmethodID id = env->GetMethodID(cls, name, "()Z");
  env->DeleteLocalRef(cls);
  jboolean result = env->CallBooleanMethod(object, id);
  (void)env->ExceptionCheck();
  return result;
}

// A new object of `className` made by its no-argument constructor.
inline jobject newObject(const char* className) {
  JNIEnv* env = jvmtest::env();
  jclass cls = findClass(className);
  jobject object = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
  (void)env->ExceptionCheck();
  env->DeleteLocalRef(cls);
  return object;
}

// An object of `className` whose constructor never ran (its fields are null).
inline jobject allocObject(const char* className) {
  JNIEnv* env = jvmtest::env();
  jclass cls = findClass(className);
  jobject object = env->AllocObject(cls);
  env->DeleteLocalRef(cls);
  return object;
}

inline jmethodID method(jobject object, const char* name, const char* signature) {
  JNIEnv* env = jvmtest::env();
  jclass cls = env->GetObjectClass(object);
  jmethodID id = env->GetMethodID(cls, name, signature);
  env->DeleteLocalRef(cls);
  if (!id)
    ADD_FAILURE() << "missing method " << name << signature << ": " << jvmtest::take_exception(env);
  return id;
}

inline void callVoid(jobject object, const char* name, const char* signature, ...) {
  JNIEnv* env = jvmtest::env();
  va_list args;
  va_start(args, signature);
  env->CallVoidMethodV(object, method(object, name, signature), args);
  va_end(args);
  (void)env->ExceptionCheck();  // the caller looks at the exception itself
}

inline int intField(jobject object, const char* name) {
  JNIEnv* env = jvmtest::env();
  jclass cls = env->GetObjectClass(object);
  jint value = env->GetIntField(object, env->GetFieldID(cls, name, "I"));
  env->DeleteLocalRef(cls);
  return value;
}

inline void setIntField(jobject object, const char* name, int value) {
  JNIEnv* env = jvmtest::env();
  jclass cls = env->GetObjectClass(object);
  env->SetIntField(object, env->GetFieldID(cls, name, "I"), value);
  env->DeleteLocalRef(cls);
}

inline void setObjectField(jobject object, const char* name, const char* signature, jobject value) {
  JNIEnv* env = jvmtest::env();
  jclass cls = env->GetObjectClass(object);
  env->SetObjectField(object, env->GetFieldID(cls, name, signature), value);
  env->DeleteLocalRef(cls);
}

inline void setBooleanField(jobject object, const char* name, bool value) {
  JNIEnv* env = jvmtest::env();
  jclass cls = env->GetObjectClass(object);
  env->SetBooleanField(object, env->GetFieldID(cls, name, "Z"), value ? JNI_TRUE : JNI_FALSE);
  env->DeleteLocalRef(cls);
}

// A thread attached to the VM for its whole run, running `body` with its
// environment. Joined by join() or at the latest when it goes.
class AttachedThread {
 public:
  explicit AttachedThread(std::function<void(JNIEnv*)> body)
      : thread_([body = std::move(body)] {
          JNIEnv* env = nullptr;
          jvmtest::vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
          body(env);
          jvmtest::vm()->DetachCurrentThread();
        }) {}
  ~AttachedThread() { join(); }
  AttachedThread(const AttachedThread&) = delete;
  AttachedThread& operator=(const AttachedThread&) = delete;
  void join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace effects_test
