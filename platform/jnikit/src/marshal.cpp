// Strings, string maps and enums across the bridge.
#include "jnikit/marshal.h"

#include <string>

#include "jnikit/local_frame.h"
#include "jnikit/utf.h"

namespace jnikit {

std::string String::to_native(JNIEnv* env, jstring jstr) {
  JNIKIT_ASSERT(env, jstr);
  const jsize length = env->GetStringLength(jstr);
  jniExceptionCheck(env);
  // An empty string gives length 0; &units[0] is then the terminator, still a valid address for a
  // copy of no units.
  std::u16string units(static_cast<size_t>(length), u'\0');
  env->GetStringRegion(jstr, 0, length, reinterpret_cast<jchar*>(&units[0]));
  jniExceptionCheck(env);
  return utf16_to_utf8(units.data(), units.size());
}

LocalRef<jstring> String::to_java(JNIEnv* env, const std::string& value) {
  // The transcoder stops at the first zero byte, so a value holding "ab", a zero and "c" reaches
  // Java as "ab".
  const std::u16string units = utf8_to_utf16(value.data(), value.size());
  jstring jstr = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                static_cast<jsize>(units.size()));
  // A string the VM cannot make is a kit assertion, which replaces the VM's
  // pending error.
  JNIKIT_ASSERT(env, jstr);
  return LocalRef<jstring>(env, jstr);
}

// The size read at the start bounds the loop and hasNext is not asked. If the map shrinks
// meanwhile, next() raises and the check after it throws.
StringMap::CppType StringMap::to_native(JNIEnv* env, jobject jmap) {
  JNIKIT_ASSERT(env, jmap);
  const auto& map_info = JniClass<HashMapJniInfo>::get();
  const auto& set_info = JniClass<SetJniInfo>::get();
  const auto& iterator_info = JniClass<IteratorJniInfo>::get();
  const auto& entry_info = JniClass<MapEntryJniInfo>::get();

  const jint size = env->CallIntMethod(jmap, map_info.method_size);
  jniExceptionCheck(env);
  LocalRef<jobject> entries(env, env->CallObjectMethod(jmap, map_info.method_entry_set));
  jniExceptionCheck(env);
  LocalRef<jobject> iterator(env, env->CallObjectMethod(entries.get(), set_info.method_iterator));
  jniExceptionCheck(env);

  CppType result;
  // The clamp keeps a negative size from turning into a huge size_t; the loop then runs zero
  // times.
  result.reserve(static_cast<size_t>(size > 0 ? size : 0));
  for (jint i = 0; i < size; ++i) {
    // Each entry's references are released before the next one, so a map of
    // any size fits the caller's frame.
    LocalRef<jobject> entry(env, env->CallObjectMethod(iterator.get(), iterator_info.method_next));
    jniExceptionCheck(env);
    LocalRef<jstring> key(
        env, static_cast<jstring>(env->CallObjectMethod(entry.get(), entry_info.method_get_key)));
    jniExceptionCheck(env);
    LocalRef<jstring> value(
        env, static_cast<jstring>(env->CallObjectMethod(entry.get(), entry_info.method_get_value)));
    jniExceptionCheck(env);
    // A null key or value throws from the assertion in String::to_native. Keys that become equal
    // once unpaired surrogates are replaced collapse into the entry met first.
    result.emplace(String::to_native(env, key.get()), String::to_native(env, value.get()));
  }
  return result;
}

// For java/util/concurrent/TimeUnit the signature built is "()[Ljava/util/concurrent/TimeUnit;".
// Both method lookups read clazz_, so it must be initialised before them.
JniEnum::JniEnum(const char* path)
    : clazz_(jniFindClass(path)),
      method_values_(
          jniGetStaticMethodID(clazz_.get(), "values", (std::string("()[L") + path + ";").c_str())),
      method_ordinal_(jniGetMethodID(clazz_.get(), "ordinal", "()I")) {}

LocalRef<jobject> JniEnum::create(JNIEnv* env, jint ordinal) const {
  LocalRef<jobjectArray> values(
      env, static_cast<jobjectArray>(env->CallStaticObjectMethod(clazz_.get(), method_values_)));
  jniExceptionCheck(env);
  // An ordinal outside the array raises ArrayIndexOutOfBoundsException, which the next check
  // throws natively; no range test is made here.
  LocalRef<jobject> element(env, env->GetObjectArrayElement(values.get(), ordinal));
  jniExceptionCheck(env);
  return element;
}

jint JniEnum::ordinal(JNIEnv* env, jobject jenum) const {
  // CallIntMethod must not be given a null object, so null is turned into a kit assertion first.
  JNIKIT_ASSERT(env, jenum);
  const jint value = env->CallIntMethod(jenum, method_ordinal_);
  jniExceptionCheck(env);
  return value;
}

}  // namespace jnikit
