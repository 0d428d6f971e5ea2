// BasicEffectServiceHost, the effect service host of the camera app: it
// offers the face tracker data provider only. The provider object is made and
// destroyed by the host's Java peer; the host keeps a non-owning pointer to
// its native half.
//
// Thread rules: the create and destroy operations call Java and must run on a
// thread attached to the VM. Only one thread at a time makes the Java create
// and destroy calls, and no lock is held across them: a create or destroy
// that finds another thread inside one records what it asks for and returns
// at once, and that thread then brings the provider to the latest request
// before it returns. A Java exception of such a call leaves on that thread,
// and a request still open then waits for the next create or destroy.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "effects/effect_service_host_android.h"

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
  FaceProviderUse useFaceTrackingProviderAndroid() override EXCLUDES(providerMutex);
  // Asks the Java peer for a provider unless one is present. A Java exception
  // is rethrown; a null or peerless provider raises a NullPointerException.
  void createFaceTrackerDataProvider() override EXCLUDES(providerMutex);
  // Forgets the provider, then asks the Java peer to destroy it.
  void destroyFaceTrackerDataProvider() override EXCLUDES(providerMutex);
  // A create and a destroy never overlap (see the thread rules):
  // prepareServices (engine thread) and stopEffect (Java thread) may run at
  // once, and a create that ran inside Java's destroy would keep a provider
  // that the destroy then releases.

  // Registers the natives of the Java BasicEffectServiceHost.
  static void registerNatives();

 private:
  // Records `wanted` as the latest request and, unless another thread is
  // making the Java calls already, makes them until the provider matches
  // the latest request.
  void requestProvider(bool wanted) EXCLUDES(providerMutex);
  // The Java create call and the lookup of the new provider's native half.
  void callJavaCreate() EXCLUDES(providerMutex);
  // Ends this thread's turn at the Java calls.
  void endLifecycleRun() EXCLUDES(providerMutex);

  jobject javaPeer;
  // The fields below are guarded by the base's providerMutex, which is never
  // held across a Java call. The provider pointer is written under it and
  // read without it by getFaceTrackingProviderAndroid(). The serial is the
  // provider's registration, so that a use is only taken of that very
  // provider.
  std::atomic<dataprovider::android::FaceTrackerDataProviderAndroid*> faceTrackerDataProvider{
      nullptr};
  uint64_t providerSerial GUARDED_BY(providerMutex) = 0;
  // What the latest create or destroy asked for.
  bool providerWanted GUARDED_BY(providerMutex) = false;
  // A thread is making the Java create and destroy calls.
  bool lifecycleRunning GUARDED_BY(providerMutex) = false;
};

// Called on a thread whose provider create or destroy finds another thread
// making the Java calls and leaves its request to it (null: nothing). For tests.
void setLifecycleHandOffHookForTesting(void (*hook)());

}  // namespace android
}  // namespace services
}  // namespace nuvex
