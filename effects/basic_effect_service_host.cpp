// BasicEffectServiceHost: the face tracker data provider through the Java peer.
#include "effects/basic_effect_service_host.h"

#include <iterator>
#include <new>
#include <utility>

#include "effects/face_tracker_data_provider_android.h"
#include "effects/face_tracker_provider.h"
#include "effects/hybrid.h"

namespace nuvex {
namespace services {
namespace android {

using dataprovider::android::FaceTrackerDataProviderAndroid;
using thread_safety::MutexLock;

namespace {

// Keeps the Java peer's face tracker provider in step with the latest create or destroy request.
// requestProvider() records the wish and lets one thread at a time loop over the Java calls until
// the stored pointer matches it. Frame code takes the pointer and its serial together, then turns
// them into a use that keeps the provider alive for the call. The natives at the end create the
// host for its Java object and forward stopEffect.
constexpr const char kHostClass[] =
    "com/halvard/optiframe/mediapipeline/arengineservices/basiceffectservicehost/"
    "BasicEffectServiceHost";

jclass hostClass() {
  static const jclass cls = qzjni::findClassStatic(kHostClass);
  return cls;
}

// A failed lookup returns null and is turned into a C++ exception. The callers store the id in a
// function-local static, so a throw leaves it unset and the next call looks it up again.
jmethodID hostMethod(const char* name, const char* signature) {
  jmethodID id = qzjni::Environment::current()->GetMethodID(hostClass(), name, signature);
  qzjni::throwCppExceptionIf(id == nullptr);
  return id;
}

jmethodID createMethod() {
  static const jmethodID id = hostMethod("createFaceTrackerDataProvider",
                                         "()Lcom/halvard/optiframe/mediapipeline/dataproviders/"
                                         "facetracker/interfaces/FaceTrackerDataProvider;");
  return id;
}

jmethodID destroyMethod() {
  static const jmethodID id = hostMethod("destroyFaceTrackerDataProvider", "()V");
  return id;
}

std::atomic<void (*)()> g_lifecycleHandOffHook{nullptr};

}  // namespace

void setLifecycleHandOffHookForTesting(void (*hook)()) { g_lifecycleHandOffHook = hook; }

BasicEffectServiceHost::BasicEffectServiceHost(jobject peer) : javaPeer(nullptr) {
  // The peer arrives as a local reference, valid only during the native call, so the host needs a
  // global one. A null result means the VM had no memory for it.
  javaPeer = qzjni::Environment::current()->NewGlobalRef(peer);
  if (!javaPeer) throw std::bad_alloc();
}

BasicEffectServiceHost::~BasicEffectServiceHost() {
  if (!javaPeer) return;
  // A destructor is noexcept by default, so an exception leaving it would end the process.
  try {
    qzjni::Environment::current()->DeleteGlobalRef(javaPeer);
  } catch (...) {
    // Not on a VM thread: the reference cannot be released here.
  }
}

std::shared_ptr<dataprovider::FaceTrackerDataProvider>
BasicEffectServiceHost::getFaceTrackerDataProvider() {
  // This local holds the use until the function returns, so the provider stays alive while it is
  // asked.
  FaceProviderUse faces = useFaceTrackingProviderAndroid();
  if (!faces.provider) return {};
  return faces.provider->getFaceTrackerProvider();
}

FaceTrackerDataProviderAndroid* BasicEffectServiceHost::getFaceTrackingProviderAndroid() {
  return faceTrackerDataProvider;
}

EffectServiceHostAndroid::FaceProviderUse BasicEffectServiceHost::useFaceTrackingProviderAndroid() {
  FaceTrackerDataProviderAndroid* provider;
  uint64_t serial;
  {
    // Both fields are read under one hold, so the serial belongs to this pointer. The lock is
    // dropped before usePeer() is called.
    MutexLock lock(providerMutex);
    provider = faceTrackerDataProvider;
    serial = providerSerial;
  }
  if (!provider) return {};
  qzjni::PeerUse use = qzjni::usePeer(provider, serial);
  if (!use) return {};  // released by Java while the host still named it
  FaceProviderUse faces;
  faces.provider = provider;
  faces.use = std::move(use);
  return faces;
}

void BasicEffectServiceHost::createFaceTrackerDataProvider() { requestProvider(true); }

void BasicEffectServiceHost::destroyFaceTrackerDataProvider() { requestProvider(false); }

// Example: thread A is inside the Java create when thread B asks for a destroy. B sets
// providerWanted to false, sees lifecycleRunning and returns. When its create returns, A loops,
// finds a provider that is no longer wanted, clears the pointer and calls the Java destroy.
void BasicEffectServiceHost::requestProvider(bool wanted) {
  {
    MutexLock lock(providerMutex);
    providerWanted = wanted;
    if (lifecycleRunning) {
      // Waiting here could wait for ever: the running call may need a lock
      // that this thread's caller holds.
      if (void (*hook)() = g_lifecycleHandOffHook) hook();
      return;
    }
    if ((faceTrackerDataProvider != nullptr) == wanted) return;
    lifecycleRunning = true;
  }
  // When a Java call throws, the next request makes the calls itself.
  struct Running {
    BasicEffectServiceHost* host;
    // Set on the normal way out, where the flag is already cleared. Another thread may have begun
    // its own run by then, and clearing the flag again would let a third thread in beside it.
    bool ended = false;
    ~Running() {
      if (!ended) host->endLifecycleRun();
    }
  } running{this};
  JNIEnv* env = qzjni::Environment::current();
  for (;;) {
    bool create;
    {
      MutexLock lock(providerMutex);
      // The wish is read afresh on each pass, so requests that cancel out during a Java call cost
      // no further calls.
      create = providerWanted;
      if ((faceTrackerDataProvider != nullptr) == create) {
        lifecycleRunning = false;  // under the same hold as the check: no request is lost
        running.ended = true;
        return;
      }
      if (!create) {
        // No frame native can reach the provider any more; Java may now free it.
        faceTrackerDataProvider = nullptr;
        providerSerial = 0;
      }
    }
    if (create) {
      callJavaCreate();
    } else {
      env->CallVoidMethod(javaPeer, destroyMethod());
      qzjni::throwPendingJniExceptionAsCppException();
    }
  }
}

// The exception check precedes the null check because a throwing Java method also yields null. The
// lock is taken only after the Java call, and being declared after the use, it is released before
// the use ends.
void BasicEffectServiceHost::callJavaCreate() {
  JNIEnv* env = qzjni::Environment::current();
  qzjni::LocalRef provider(env, env->CallObjectMethod(javaPeer, createMethod()));
  qzjni::throwPendingJniExceptionAsCppException();
  if (!provider.get()) jni::throwNullPointer();
  auto native = jni::useNative<FaceTrackerDataProviderAndroid>(provider.get());
  MutexLock lock(providerMutex);
  providerSerial = native.serial();
  faceTrackerDataProvider = native.get();
}

void BasicEffectServiceHost::endLifecycleRun() {
  MutexLock lock(providerMutex);
  lifecycleRunning = false;
}

// --- natives of BasicEffectServiceHost --------------------------------------

namespace {

jobject JNICALL nativeInitHybrid(JNIEnv* env, jobject self) {
  // The host is built on the Java object that called, which becomes its peer.
  return jni::nativeEntry(
      env, [&] { return jni::attachNative(std::make_unique<BasicEffectServiceHost>(self)); });
}

void JNICALL nativeStopEffect(JNIEnv* env, jobject self) {
  // Goes through the base type; its stopEffect() reaches this host's destroy override by virtual
  // call.
  jni::nativeEntry(env, [&] { jni::useNative<EffectServiceHostAndroid>(self)->stopEffect(); });
}

}  // namespace

void BasicEffectServiceHost::registerNatives() {
  static const JNINativeMethod methods[] = {
      qzjni::nativeMethod("initHybrid", "()Lcom/halvard/jni/HybridData;", &nativeInitHybrid),
      qzjni::nativeMethod("stopEffect", "()V", &nativeStopEffect),
  };
  JNIEnv* env = qzjni::Environment::current();
  // Registration failure is raised here rather than surfacing later as an unlinked native method.
  qzjni::throwCppExceptionIf(
      env->RegisterNatives(hostClass(), methods, static_cast<jint>(std::size(methods))) != JNI_OK);
}

}  // namespace android
}  // namespace services
}  // namespace nuvex
