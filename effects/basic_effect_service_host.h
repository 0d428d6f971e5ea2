// BasicEffectServiceHost, the effect service host of the camera app: it
// offers the face tracker data provider only. The provider object is made and
// destroyed by the host's Java peer; the host keeps a non-owning pointer to
// its native half.
//
// Thread rules: the create and destroy operations call Java and must run on a
// thread attached to the VM; they exclude each other, and their pointer swaps
// take the base's provider lock.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "effect_service_host_android.h"

namespace nuvex {
namespace services {
namespace android {

class BasicEffectServiceHost : public EffectServiceHostAndroid {
 public:
  // Takes a global reference to `javaPeer`, the Java object that creates the host.
  explicit BasicEffectServiceHost(jobject javaPeer);
  ~BasicEffectServiceHost() override;

  std::shared_ptr<dataprovider::FaceTrackerDataProvider> getFaceTrackerDataProvider() override;
  dataprovider::android::FaceTrackerDataProviderAndroid* getFaceTrackingProviderAndroid() override;
  // The provider, in use, unless Java released it behind the host's back.
  FaceProviderUse useFaceTrackingProviderAndroid() override;
  // Asks the Java peer for a provider unless one is present. A Java exception
  // is rethrown; a null or peerless provider raises a NullPointerException.
  void createFaceTrackerDataProvider() override;
  // Forgets the provider, then asks the Java peer to destroy it.
  void destroyFaceTrackerDataProvider() override;
  // A create and a destroy never overlap: prepareServices (engine thread) and
  // stopEffect (Java thread) may run at once, and a create that ran inside
  // Java's destroy would keep a provider that the destroy then releases.

  // Registers the natives of the Java BasicEffectServiceHost.
  static void registerNatives();

 private:
  // Takes lifecycleMutex; a caller that finds it held runs the lifecycle wait
  // hook before it waits.
  std::unique_lock<std::mutex> lockLifecycle();

  jobject javaPeer;
  std::mutex lifecycleMutex;  // held by create and destroy, across their Java calls
  // Written under providerMutex; the serial is the provider's registration,
  // so that a use is only taken of that very provider.
  std::atomic<dataprovider::android::FaceTrackerDataProviderAndroid*> faceTrackerDataProvider{
      nullptr};
  uint64_t providerSerial = 0;
};

// Called on a thread whose provider create or destroy finds another one
// running, just before it waits for that one to end (null: nothing). For tests.
void setLifecycleWaitHookForTesting(void (*hook)());

}  // namespace android
}  // namespace services
}  // namespace nuvex
