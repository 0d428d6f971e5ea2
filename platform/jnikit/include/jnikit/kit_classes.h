// The kit's own class infos: the JDK classes behind lists, string maps,
// dates, the native-object cache's weak references and the Java-object
// cache's identity hash. Registered by the kit itself; built by jniInit.
#pragma once

#include <jni.h>

#include "jnikit/class_registry.h"
#include "jnikit/global_ref.h"

namespace jnikit {

struct ArrayListJniInfo {
  const GlobalRef<jclass> clazz = jniFindClass("java/util/ArrayList");
  const jmethodID constructor = jniGetMethodID(clazz.get(), "<init>", "(I)V");
  const jmethodID method_add = jniGetMethodID(clazz.get(), "add", "(Ljava/lang/Object;)Z");
  const jmethodID method_get = jniGetMethodID(clazz.get(), "get", "(I)Ljava/lang/Object;");
  const jmethodID method_size = jniGetMethodID(clazz.get(), "size", "()I");
};

struct HashMapJniInfo {
  const GlobalRef<jclass> clazz = jniFindClass("java/util/HashMap");
  const jmethodID constructor = jniGetMethodID(clazz.get(), "<init>", "()V");
  const jmethodID method_put = jniGetMethodID(
      clazz.get(), "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
  const jmethodID method_size = jniGetMethodID(clazz.get(), "size", "()I");
  const jmethodID method_entry_set = jniGetMethodID(clazz.get(), "entrySet", "()Ljava/util/Set;");
};

struct SetJniInfo {
  const GlobalRef<jclass> clazz = jniFindClass("java/util/Set");
  const jmethodID method_iterator =
      jniGetMethodID(clazz.get(), "iterator", "()Ljava/util/Iterator;");
};

struct IteratorJniInfo {
  const GlobalRef<jclass> clazz = jniFindClass("java/util/Iterator");
  const jmethodID method_next = jniGetMethodID(clazz.get(), "next", "()Ljava/lang/Object;");
};

struct MapEntryJniInfo {
  const GlobalRef<jclass> clazz = jniFindClass("java/util/Map$Entry");
  const jmethodID method_get_key = jniGetMethodID(clazz.get(), "getKey", "()Ljava/lang/Object;");
  const jmethodID method_get_value =
      jniGetMethodID(clazz.get(), "getValue", "()Ljava/lang/Object;");
};

// Resolved so that the app's Java side is checked for it at load; no
// conversion uses it.
struct DateJniInfo {
  const GlobalRef<jclass> clazz = jniFindClass("java/util/Date");
  const jmethodID constructor = jniGetMethodID(clazz.get(), "<init>", "(J)V");
  const jmethodID method_get_time = jniGetMethodID(clazz.get(), "getTime", "()J");
};

struct WeakReferenceJniInfo {
  const GlobalRef<jclass> clazz = jniFindClass("java/lang/ref/WeakReference");
  const jmethodID constructor = jniGetMethodID(clazz.get(), "<init>", "(Ljava/lang/Object;)V");
  const jmethodID method_get = jniGetMethodID(clazz.get(), "get", "()Ljava/lang/Object;");
};

struct SystemJniInfo {
  const GlobalRef<jclass> clazz = jniFindClass("java/lang/System");
  const jmethodID method_identity_hash_code =
      jniGetStaticMethodID(clazz.get(), "identityHashCode", "(Ljava/lang/Object;)I");
};

}  // namespace jnikit
