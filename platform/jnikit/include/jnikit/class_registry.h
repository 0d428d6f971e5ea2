// Class infos: the Java classes and member ids a binding uses, resolved once.
//
// Each binding class C (a class info) registers its initialiser during static
// initialisation with JNIKIT_REGISTER_CLASS(C); a class info named by several
// translation units registers once. jniInit (env.h) builds every registered
// class info on the loading thread; afterwards JniClass<C>::get() reads it
// without locking from any thread. No class or id is looked up lazily.
#pragma once

#include <jni.h>

#include <cstddef>
#include <memory>

#include "jnikit/global_ref.h"

namespace jnikit {

// Looks a class up by its path ("java/util/HashMap"). A missing class
// throws jni_exception carrying the VM's own lookup error.
GlobalRef<jclass> jniFindClass(const char* path);

// Member id lookups; a missing member throws jni_exception carrying the VM's
// own lookup error.
jmethodID jniGetMethodID(jclass clazz, const char* name, const char* signature);
jmethodID jniGetStaticMethodID(jclass clazz, const char* name, const char* signature);
jfieldID jniGetFieldID(jclass clazz, const char* name, const char* signature);

// The registry. An entry is added during static initialisation and removed
// during static destruction; both take the registry's mutex.
class JniClassRegistration {
 public:
  explicit JniClassRegistration(void (*build)());
  ~JniClassRegistration();
  JniClassRegistration(const JniClassRegistration&) = delete;
  JniClassRegistration& operator=(const JniClassRegistration&) = delete;

 private:
  void (*build_)();
};

// Counts for tests: class infos registered, and class infos built by the
// last jniInit.
struct JniClassRegistryStats {
  size_t registered;
  size_t built;
};
JniClassRegistryStats jniClassRegistryStats();

template <class C>
class JniClass {
 public:
  // The class info; valid once jniInit has built it.
  static const C& get() { return *instance_; }

  // Registers C's initialiser once per process; returns true.
  static bool ensure_registered() {
    static const JniClassRegistration registration(&build);
    return true;
  }

 private:
  // Replaces any earlier instance; a failing constructor leaves it as it was.
  static void build() { instance_.reset(new C()); }

  static inline std::unique_ptr<C> instance_;
};

}  // namespace jnikit

#define JNIKIT_CONCAT_INNER(a, b) a##b
#define JNIKIT_CONCAT(a, b) JNIKIT_CONCAT_INNER(a, b)

// Registers class info C for this translation unit (at namespace scope).
#define JNIKIT_REGISTER_CLASS(C)                                                   \
  [[maybe_unused]] static const bool JNIKIT_CONCAT(jnikit_registered_, __LINE__) = \
      ::jnikit::JniClass<C>::ensure_registered()
