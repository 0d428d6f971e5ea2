// BasicEffectServiceHost: the face tracker data provider through the Java peer.
#include "basic_effect_service_host.h"

#include <iterator>
#include <new>
#include <utility>

#include "face_tracker_data_provider_android.h"
#include "face_tracker_provider.h"
#include "hybrid.h"

namespace nuvex {
namespace services {
namespace android {

using dataprovider::android::FaceTrackerDataProviderAndroid;

namespace {

constexpr const char kHostClass[] =
    "com/halvard/optiframe/mediapipeline/arengineservices/basiceffectservicehost/"
    "BasicEffectServiceHost";

jclass hostClass() {
  static const jclass cls = qzjni::findClassStatic(kHostClass);
  return cls;
}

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

std::atomic<void (*)()> g_lifecycleWaitHook{nullptr};

}  // namespace

void setLifecycleWaitHookForTesting(void (*hook)()) { g_lifecycleWaitHook = hook; }

BasicEffectServiceHost::BasicEffectServiceHost(jobject peer) : javaPeer(nullptr) {
  javaPeer = qzjni::Environment::current()->NewGlobalRef(peer);
  if (!javaPeer) throw std::bad_alloc();
}

BasicEffectServiceHost::~BasicEffectServiceHost() {
  if (!javaPeer) return;
  try {
    qzjni::Environment::current()->DeleteGlobalRef(javaPeer);
  } catch (...) {
    // Not on a VM thread: the reference cannot be released here.
  }
}

std::shared_ptr<dataprovider::FaceTrackerDataProvider>
BasicEffectServiceHost::getFaceTrackerDataProvider() {
  std::lock_guard<std::mutex> lock(providerMutex);
  FaceProviderUse faces = useFaceTrackingProviderAndroid();
  if (!faces.provider) return {};
  return faces.provider->getFaceTrackerProvider();
}

FaceTrackerDataProviderAndroid* BasicEffectServiceHost::getFaceTrackingProviderAndroid() {
  return faceTrackerDataProvider;
}

EffectServiceHostAndroid::FaceProviderUse BasicEffectServiceHost::useFaceTrackingProviderAndroid() {
  FaceTrackerDataProviderAndroid* provider = faceTrackerDataProvider;
  if (!provider) return {};
  qzjni::PeerUse use = qzjni::usePeer(provider, providerSerial);
  if (!use) return {};  // released by Java while the host still named it
  return {provider, std::move(use)};
}

std::unique_lock<std::mutex> BasicEffectServiceHost::lockLifecycle() {
  std::unique_lock<std::mutex> lock(lifecycleMutex, std::try_to_lock);
  if (!lock.owns_lock()) {
    if (void (*hook)() = g_lifecycleWaitHook) hook();
    lock.lock();
  }
  return lock;
}

void BasicEffectServiceHost::createFaceTrackerDataProvider() {
  std::unique_lock<std::mutex> lifecycle = lockLifecycle();
  {
    std::lock_guard<std::mutex> lock(providerMutex);
    if (faceTrackerDataProvider) return;
  }
  JNIEnv* env = qzjni::Environment::current();
  const jmethodID create = createMethod();
  qzjni::LocalRef provider(env, env->CallObjectMethod(javaPeer, create));
  qzjni::throwPendingJniExceptionAsCppException();
  if (!provider.get()) jni::throwNullPointer();
  auto native = jni::useNative<FaceTrackerDataProviderAndroid>(provider.get());
  std::lock_guard<std::mutex> lock(providerMutex);
  providerSerial = native.serial();
  faceTrackerDataProvider = native.get();
}

void BasicEffectServiceHost::destroyFaceTrackerDataProvider() {
  std::unique_lock<std::mutex> lifecycle = lockLifecycle();
  {
    std::lock_guard<std::mutex> lock(providerMutex);
    if (!faceTrackerDataProvider) return;
    faceTrackerDataProvider = nullptr;
    providerSerial = 0;
  }
  // No frame native can reach the provider any more; Java may now free it.
  JNIEnv* env = qzjni::Environment::current();
  env->CallVoidMethod(javaPeer, destroyMethod());
  qzjni::throwPendingJniExceptionAsCppException();
}

// --- natives of BasicEffectServiceHost --------------------------------------

namespace {

jobject JNICALL nativeInitHybrid(JNIEnv* env, jobject self) {
  return jni::nativeEntry(
      env, [&] { return jni::attachNative(std::make_unique<BasicEffectServiceHost>(self)); });
}

void JNICALL nativeStopEffect(JNIEnv* env, jobject self) {
  jni::nativeEntry(env, [&] { jni::useNative<EffectServiceHostAndroid>(self)->stopEffect(); });
}

}  // namespace

void BasicEffectServiceHost::registerNatives() {
  static const JNINativeMethod methods[] = {
      qzjni::nativeMethod("initHybrid", "()Lcom/halvard/jni/HybridData;", &nativeInitHybrid),
      qzjni::nativeMethod("stopEffect", "()V", &nativeStopEffect),
  };
  JNIEnv* env = qzjni::Environment::current();
  qzjni::throwCppExceptionIf(
      env->RegisterNatives(hostClass(), methods, static_cast<jint>(std::size(methods))) != JNI_OK);
}

}  // namespace android
}  // namespace services
}  // namespace nuvex
