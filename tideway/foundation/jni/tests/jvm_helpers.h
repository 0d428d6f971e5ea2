// Small JNI helpers of the JVM tests of libtideway's bindings: class and
// member lookups, fields, calls and list contents, each turning a pending
// Java exception into jnikit::jni_exception (except call_void, which hands
// the throwable back). Any thread attached to the test's JVM may use them.
#pragma once

#include <jni.h>
#include <jvmtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "jnikit/exception.h"
#include "jnikit/marshal.h"
#include "jnikit/testing.h"

namespace jvm_helpers {

using jnikit::LocalRef;

inline JNIEnv* env() { return jvmtest::env(); }

inline void check() { jnikit::jniExceptionCheck(env()); }

inline LocalRef<jclass> find(const std::string& path) {
  LocalRef<jclass> clazz(env(), env()->FindClass(path.c_str()));
  check();
  return clazz;
}

// A new object of the class at `path` through the constructor of `signature`.
inline LocalRef<jobject> make_object_v(const std::string& path, const char* signature,
                                       va_list args) {
  auto clazz = find(path);
  jmethodID ctor = env()->GetMethodID(clazz.get(), "<init>", signature);
  check();
  LocalRef<jobject> object(env(), env()->NewObjectV(clazz.get(), ctor, args));
  check();
  return object;
}

inline LocalRef<jobject> make_object(const std::string& path, const char* signature = "()V", ...) {
  va_list args;
  va_start(args, signature);
  auto object = make_object_v(path, signature, args);
  va_end(args);
  return object;
}

inline jfieldID field_id(jobject object, const char* name, const char* signature) {
  LocalRef<jclass> clazz(env(), env()->GetObjectClass(object));
  jfieldID id = env()->GetFieldID(clazz.get(), name, signature);
  check();
  return id;
}

inline void set_field(jobject object, const char* name, const char* signature, jobject value) {
  env()->SetObjectField(object, field_id(object, name, signature), value);
  check();
}

inline LocalRef<jobject> get_field(jobject object, const char* name, const char* signature) {
  LocalRef<jobject> value(env(), env()->GetObjectField(object, field_id(object, name, signature)));
  check();
  return value;
}

inline jmethodID method_id(jobject object, const char* name, const char* signature) {
  LocalRef<jclass> clazz(env(), env()->GetObjectClass(object));
  jmethodID id = env()->GetMethodID(clazz.get(), name, signature);
  check();
  return id;
}

// Calls a void method and returns the throwable it raised (null when none).
inline LocalRef<jthrowable> call_void(jobject object, const char* name, const char* signature,
                                      ...) {
  jmethodID id = method_id(object, name, signature);
  va_list args;
  va_start(args, signature);
  env()->CallVoidMethodV(object, id, args);
  va_end(args);
  LocalRef<jthrowable> thrown(env(), env()->ExceptionOccurred());
  env()->ExceptionClear();
  return thrown;
}

inline LocalRef<jobject> call_object(jobject object, const char* name, const char* signature, ...) {
  jmethodID id = method_id(object, name, signature);
  va_list args;
  va_start(args, signature);
  LocalRef<jobject> result(env(), env()->CallObjectMethodV(object, id, args));
  va_end(args);
  check();
  return result;
}

inline std::string text_of(jobject object) {
  if (!object) return "null";
  auto s = call_object(object, "toString", "()Ljava/lang/String;");
  return jnikit::String::to_native(env(), static_cast<jstring>(s.get()));
}

inline std::string class_name(jobject object) { return jnikit_testing::class_name(env(), object); }

inline std::string message_of(jthrowable t) { return jnikit_testing::message_of(env(), t); }

// The elements of the java.util.List in field `name` of `object`.
inline std::vector<LocalRef<jobject>> list_field(jobject object, const char* name) {
  auto list = get_field(object, name, "Ljava/util/List;");
  jmethodID size = method_id(list.get(), "size", "()I");
  jmethodID get = method_id(list.get(), "get", "(I)Ljava/lang/Object;");
  const jint n = env()->CallIntMethod(list.get(), size);
  check();
  std::vector<LocalRef<jobject>> items;
  for (jint i = 0; i < n; ++i) {
    items.emplace_back(env(), env()->CallObjectMethod(list.get(), get, i));
    check();
  }
  return items;
}

inline std::vector<std::string> list_texts(jobject object, const char* name) {
  std::vector<std::string> texts;
  for (const auto& item : list_field(object, name)) texts.push_back(text_of(item.get()));
  return texts;
}

// Loads the library at the path in environment variable `variable` through
// the app-side LibraryLoader, as the app loads libtideway; returns the
// pending exception's text, "" when the load succeeded.
inline std::string load_library_from(const char* variable) {
  const std::string path = jvmtest::getenv_or_empty(variable);
  auto loader = find("com/corvel/engine/foundation/testing/LibraryLoader");
  jmethodID load = env()->GetStaticMethodID(loader.get(), "load", "(Ljava/lang/String;)V");
  check();
  auto jpath = jnikit::String::to_java(env(), path);
  env()->CallStaticVoidMethod(loader.get(), load, jpath.get());
  return jvmtest::take_exception(env());
}

}  // namespace jvm_helpers
