// Hashing, comparison and liveness of the two proxy caches' entries.
#include "jnikit/proxy_cache.h"

#include "jnikit/class_registry.h"
#include "jnikit/kit_classes.h"

namespace jnikit {

size_t JavaProxyCacheTraits::hash(JNIEnv* env, jobject key) {
  const auto& info = JniClass<SystemJniInfo>::get();
  const jint h = env->CallStaticIntMethod(info.clazz.get(), info.method_identity_hash_code, key);
  // identityHashCode throws nothing; this also runs in destructors.
  if (env->ExceptionCheck()) env->ExceptionClear();
  return static_cast<size_t>(static_cast<uint32_t>(h));
}

bool JavaProxyCacheTraits::equal(JNIEnv* env, jobject stored, jobject key) {
  return env->IsSameObject(stored, key);
}

JavaProxyCacheTraits::Strong JavaProxyCacheTraits::lock(JNIEnv*, const Entry& entry) {
  return entry.lock();
}

JniCppProxyCacheTraits::Strong JniCppProxyCacheTraits::lock(JNIEnv* env, const Entry& entry) {
  const auto& info = JniClass<WeakReferenceJniInfo>::get();
  jobject target = env->CallObjectMethod(entry.get(), info.method_get);
  // WeakReference.get throws nothing; this also runs in nativeDestroy.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  return Strong(env, target);
}

}  // namespace jnikit
