// Conversions of values between native code and Java.
//
// Each marshaller M has a native type M::CppType, a JNI type M::JniType,
// `to_native(env, j)` and `to_java(env, value)`; a conversion to Java gives
// an owned local reference (LocalRef) for object types. Strings go through
// the kit's own transcoder (utf.h), never the VM's modified UTF-8. Run on an
// attached thread, with the environment of that thread.
#pragma once

#include <jni.h>

#include <cstdint>
#include <experimental/optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "jnikit/class_registry.h"
#include "jnikit/exception.h"
#include "jnikit/global_ref.h"
#include "jnikit/kit_classes.h"

namespace jnikit {

struct I32 {
  using CppType = int32_t;
  using JniType = jint;
  static CppType to_native(JNIEnv*, JniType j) { return static_cast<CppType>(j); }
  static JniType to_java(JNIEnv*, CppType v) { return static_cast<JniType>(v); }
};

struct I64 {
  using CppType = int64_t;
  using JniType = jlong;
  static CppType to_native(JNIEnv*, JniType j) { return static_cast<CppType>(j); }
  static JniType to_java(JNIEnv*, CppType v) { return static_cast<JniType>(v); }
};

struct Bool {
  using CppType = bool;
  using JniType = jboolean;
  // Any nonzero value is true.
  static CppType to_native(JNIEnv*, JniType j) { return j != JNI_FALSE; }
  static JniType to_java(JNIEnv*, CppType v) { return v ? JNI_TRUE : JNI_FALSE; }
};

struct String {
  using CppType = std::string;
  using JniType = jstring;
  // A null string is a kit assertion (check text "jstr").
  static std::string to_native(JNIEnv* env, jstring jstr);
  // The text up to its first NUL byte; malformed UTF-8 becomes U+FFFD.
  static LocalRef<jstring> to_java(JNIEnv* env, const std::string& value);
};

// Absent values are Java null, both ways.
template <class M>
struct Optional {
  using CppType = std::experimental::optional<typename M::CppType>;
  using JniType = typename M::JniType;
  static CppType to_native(JNIEnv* env, JniType j) {
    if (!j) return std::experimental::nullopt;
    return M::to_native(env, j);
  }
  // A template so that Optional of a one-way marshaller stays usable.
  template <class MM = M>
  static auto to_java(JNIEnv* env, const CppType& value) -> decltype(MM::to_java(env, *value)) {
    if (!value) return {};
    return MM::to_java(env, *value);
  }
};

// A java.util.HashMap of strings. Only Java-to-native is used.
struct StringMap {
  using CppType = std::unordered_map<std::string, std::string>;
  using JniType = jobject;
  // Reads size() entries through the entry set's iterator; of two equal
  // keys the first stays. A null key or value is a kit assertion.
  static CppType to_native(JNIEnv* env, jobject jmap);
};

// A java.util.ArrayList of converted elements. Only native-to-Java is used.
template <class M>
struct List {
  using CppType = std::vector<typename M::CppType>;
  using JniType = jobject;
  static LocalRef<jobject> to_java(JNIEnv* env, const CppType& values) {
    const auto& info = JniClass<ArrayListJniInfo>::get();
    LocalRef<jobject> list(
        env, env->NewObject(info.clazz.get(), info.constructor, static_cast<jint>(values.size())));
    jniExceptionCheck(env);
    for (const auto& value : values) {
      auto element = M::to_java(env, value);
      env->CallBooleanMethod(list.get(), info.method_add, element.get());
      jniExceptionCheck(env);
    }
    return list;
  }
};

// Class info of a Java enum: its class, values() and ordinal(). Enum
// bindings derive from it; the native value of a constant is its ordinal.
class JniEnum {
 public:
  // The element at `ordinal` of a fresh values() array. An ordinal with no
  // constant throws jni_exception carrying the VM's index error.
  LocalRef<jobject> create(JNIEnv* env, jint ordinal) const;

  // The object's ordinal(), unchecked against the native enum. A null
  // object is a kit assertion.
  jint ordinal(JNIEnv* env, jobject jenum) const;

 protected:
  explicit JniEnum(const char* path);

 private:
  const GlobalRef<jclass> clazz_;
  const jmethodID method_values_;
  const jmethodID method_ordinal_;
};

// Marshaller of native enum E through enum binding Self (a JniEnum).
template <typename E, class Self>
class JniEnumBinding : public JniEnum {
 public:
  using CppType = E;
  using JniType = jobject;
  static E to_native(JNIEnv* env, jobject j) {
    return static_cast<E>(JniClass<Self>::get().ordinal(env, j));
  }
  static LocalRef<jobject> to_java(JNIEnv* env, E value) {
    return JniClass<Self>::get().create(env, static_cast<jint>(value));
  }

 protected:
  using JniEnum::JniEnum;
};

}  // namespace jnikit
