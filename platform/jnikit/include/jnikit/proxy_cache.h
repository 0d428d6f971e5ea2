// The two proxy caches that keep object identity across the bridge.
//
// ProxyCache<JavaProxyCacheTraits> maps (JavaProxy type, Java object) to a
// weak pointer to the JavaProxy that wraps the Java object for native code.
// ProxyCache<JniCppProxyCacheTraits> maps (interface type, native object
// address) to a weak reference to the Java CppProxy object that wraps the
// native object for Java. While a proxy is alive, converting the same object
// again yields that same proxy; entries never keep a proxy alive.
//
// Each cache is process-wide, created on first use, and shared by every
// proxy that refers to it, so it outlives the last of them. Each has one
// mutex, held for a whole lookup-or-create (including the calls into Java it
// needs) and for a whole removal; no native object and no last owner of a
// JavaProxy is released while it is held. Every operation needs a thread
// attached to the VM.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "jnikit/env.h"
#include "jnikit/global_ref.h"

namespace jnikit {

// Java-object cache: keyed by the Java object (identity hash, same-object
// test), holding weak pointers to JavaProxies.
struct JavaProxyCacheTraits {
  using Key = jobject;
  using Entry = std::weak_ptr<void>;
  using Strong = std::shared_ptr<void>;
  static size_t hash(JNIEnv* env, jobject key);
  static bool equal(JNIEnv* env, jobject stored, jobject key);
  static Strong lock(JNIEnv* env, const Entry& entry);
};

// Native-object cache: keyed by the native object's address, holding global
// references to java.lang.ref.WeakReference objects of the Java CppProxies.
struct JniCppProxyCacheTraits {
  using Key = const void*;
  using Entry = GlobalRef<jobject>;
  using Strong = LocalRef<jobject>;
  static size_t hash(JNIEnv*, const void* key) { return std::hash<const void*>()(key); }
  static bool equal(JNIEnv*, const void* stored, const void* key) { return stored == key; }
  static Strong lock(JNIEnv* env, const Entry& entry);
};

template <class Traits>
class ProxyCache {
 public:
  using Key = typename Traits::Key;
  using Entry = typename Traits::Entry;
  using Strong = typename Traits::Strong;

  // What a factory makes for a missing entry: the proxy to return, and the
  // key and entry to store.
  struct Created {
    Strong proxy;
    Key key;
    Entry entry;
  };

  class Pimpl {
   public:
    // The live proxy of (type, key), or the one `make` creates. A stale
    // entry found on the way is erased.
    template <class Factory>
    Strong get(JNIEnv* env, std::type_index type, Key key, Factory&& make) {
      Strong result;
      std::lock_guard<std::mutex> lock(mutex_);
      const size_t hash = combine(type, Traits::hash(env, key));
      auto it = find(env, hash, type, key);
      if (it != slots_.end()) {
        result = Traits::lock(env, it->second.entry);
        if (result) return result;
        slots_.erase(it);
      }
      Created created = make(env);
      // The new proxy moves out first: if storing the entry fails, it is
      // released after the mutex.
      result = std::move(created.proxy);
      slots_.emplace(hash, Slot{type, created.key, std::move(created.entry)});
      return result;
    }

    // Erases the entry of (type, key) when `stale(env, entry)` says so.
    template <class Predicate>
    void remove_if(JNIEnv* env, std::type_index type, Key key, Predicate&& stale) {
      std::lock_guard<std::mutex> lock(mutex_);
      const size_t hash = combine(type, Traits::hash(env, key));
      auto it = find(env, hash, type, key);
      if (it != slots_.end() && stale(env, it->second.entry)) slots_.erase(it);
    }

    // Number of entries, stale ones included (for tests).
    size_t size() {
      std::lock_guard<std::mutex> lock(mutex_);
      return slots_.size();
    }

   private:
    struct Slot {
      std::type_index type;
      Key key;
      Entry entry;
    };
    using Slots = std::unordered_multimap<size_t, Slot>;

    static size_t combine(std::type_index type, size_t object_hash) {
      return type.hash_code() ^ object_hash;
    }

    typename Slots::iterator find(JNIEnv* env, size_t hash, std::type_index type, Key key) {
      auto range = slots_.equal_range(hash);
      for (auto it = range.first; it != range.second; ++it) {
        if (it->second.type == type && Traits::equal(env, it->second.key, key)) return it;
      }
      return slots_.end();
    }

    std::mutex mutex_;
    Slots slots_;
  };

  // A new shared owner of the process-wide cache, created when none lives.
  static std::shared_ptr<Pimpl> get_base() {
    // Never destroyed: proxies released during static destruction still
    // find it.
    static auto* holder = new Holder;
    std::lock_guard<std::mutex> lock(holder->mutex);
    auto base = holder->base.lock();
    if (!base) {
      base = std::make_shared<Pimpl>();
      holder->base = base;
    }
    return base;
  }

 private:
  struct Holder {
    std::mutex mutex;
    std::weak_ptr<Pimpl> base;
  };
};

using JavaProxyCache = ProxyCache<JavaProxyCacheTraits>;
using CppProxyCache = ProxyCache<JniCppProxyCacheTraits>;

// Base of every JavaProxy (the cache entry handle of the Java-object cache):
// shared ownership of the cache, then the global reference to the Java
// object. P is the JavaProxy class.
template <class P>
class JavaProxyHandle {
 public:
  explicit JavaProxyHandle(jobject object)
      : cache_(JavaProxyCache::get_base()), object_(jniGetThreadEnv(), object) {}

  ~JavaProxyHandle() {
    // Without an environment (VM gone, thread not attached) neither the
    // entry nor the reference can be released: both are left behind.
    JNIEnv* env = jniGetThreadEnvIfAttached();
    if (!env) {
      object_.release();
      return;
    }
    if (object_) {
      cache_->remove_if(env, std::type_index(typeid(P)), object_.get(),
                        [](JNIEnv*, const std::weak_ptr<void>& entry) { return entry.expired(); });
    }
  }

  JavaProxyHandle(const JavaProxyHandle&) = delete;
  JavaProxyHandle& operator=(const JavaProxyHandle&) = delete;

  // The Java object (a global reference).
  jobject java_object() const { return object_.get(); }

 private:
  const std::shared_ptr<JavaProxyCache::Pimpl> cache_;
  GlobalRef<jobject> object_;
};

// The native handle whose address a Java CppProxy holds as nativeRef: shared
// ownership of the native-object cache, then of the native object I.
template <class I>
class CppProxyHandle {
 public:
  CppProxyHandle(std::shared_ptr<CppProxyCache::Pimpl> cache, std::shared_ptr<I> object)
      : cache_(std::move(cache)), object_(std::move(object)) {}

  const std::shared_ptr<I>& get() const { return object_; }
  const std::shared_ptr<CppProxyCache::Pimpl>& cache() const { return cache_; }

  // nativeRef: the handle's address widened to 64 bits (upper half zero on
  // 32-bit systems), and back.
  jlong to_jlong() const { return static_cast<jlong>(reinterpret_cast<uintptr_t>(this)); }
  static CppProxyHandle* from_jlong(jlong ref) {
    return reinterpret_cast<CppProxyHandle*>(static_cast<uintptr_t>(ref));
  }

 private:
  const std::shared_ptr<CppProxyCache::Pimpl> cache_;
  const std::shared_ptr<I> object_;
};

}  // namespace jnikit
