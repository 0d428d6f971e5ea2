// The cached VM, thread environments and the class-info registry.
#include "jnikit/env.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

#include "jnikit/class_registry.h"
#include "jnikit/exception.h"
#include "jnikit/kit_classes.h"

namespace jnikit {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};

struct Registry {
  std::mutex mutex;
  std::set<void (*)()> builders;
  size_t built = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

// The kit's own class infos.
JNIKIT_REGISTER_CLASS(ArrayListJniInfo);
JNIKIT_REGISTER_CLASS(HashMapJniInfo);
JNIKIT_REGISTER_CLASS(SetJniInfo);
JNIKIT_REGISTER_CLASS(IteratorJniInfo);
JNIKIT_REGISTER_CLASS(MapEntryJniInfo);
JNIKIT_REGISTER_CLASS(DateJniInfo);
JNIKIT_REGISTER_CLASS(WeakReferenceJniInfo);
JNIKIT_REGISTER_CLASS(SystemJniInfo);

JniClassRegistration::JniClassRegistration(void (*build)()) : build_(build) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.builders.insert(build_);
}

JniClassRegistration::~JniClassRegistration() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.builders.erase(build_);
}

JniClassRegistryStats jniClassRegistryStats() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return {r.builders.size(), r.built};
}

void jniInit(JavaVM* vm) {
  g_vm = vm;
  JNIEnv* env = jniGetThreadEnv();
  Registry& r = registry();
  std::vector<void (*)()> builders;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    builders.assign(r.builders.begin(), r.builders.end());
    r.built = 0;
  }
  // Built outside the mutex: an initialiser calls into the VM.
  size_t built = 0;
  try {
    for (auto build : builders) {
      build();
      ++built;
    }
  } catch (...) {
    jniSetPendingFromCurrent(env);
  }
  std::lock_guard<std::mutex> lock(r.mutex);
  r.built = built;
}

void jniShutdown() { g_vm = nullptr; }

JavaVM* jniGetVM() { return g_vm; }

JNIEnv* jniGetThreadEnv() {
  JNIEnv* env = jniGetThreadEnvIfAttached();
  if (!env) {
    std::fprintf(stderr, "jnikit: JNI call on a thread that is not attached to the VM\n");
    std::abort();
  }
  return env;
}

JNIEnv* jniGetThreadEnvIfAttached() {
  JavaVM* vm = g_vm;
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return nullptr;
  return env;
}

void jniDeleteGlobalRef(jobject ref) noexcept {
  if (JNIEnv* env = jniGetThreadEnvIfAttached()) env->DeleteGlobalRef(ref);
}

GlobalRef<jclass> jniFindClass(const char* path) {
  JNIEnv* env = jniGetThreadEnv();
  LocalRef<jclass> local(env, env->FindClass(path));
  jniExceptionCheck(env);
  JNIKIT_ASSERT(env, local);
  GlobalRef<jclass> global(env, local.get());
  JNIKIT_ASSERT(env, global);
  return global;
}

namespace {

// Runs one id lookup; a missing member leaves the VM's error pending, which
// is thrown, and a null id without one is a kit assertion.
template <class Id, class Lookup>
Id checked_lookup(Lookup&& lookup) {
  JNIEnv* env = jniGetThreadEnv();
  const Id id = lookup(env);
  jniExceptionCheck(env);
  JNIKIT_ASSERT(env, id);
  return id;
}

}  // namespace

jmethodID jniGetMethodID(jclass clazz, const char* name, const char* signature) {
  return checked_lookup<jmethodID>(
      [&](JNIEnv* env) { return env->GetMethodID(clazz, name, signature); });
}

jmethodID jniGetStaticMethodID(jclass clazz, const char* name, const char* signature) {
  return checked_lookup<jmethodID>(
      [&](JNIEnv* env) { return env->GetStaticMethodID(clazz, name, signature); });
}

jfieldID jniGetFieldID(jclass clazz, const char* name, const char* signature) {
  return checked_lookup<jfieldID>(
      [&](JNIEnv* env) { return env->GetFieldID(clazz, name, signature); });
}

}  // namespace jnikit
