// EffectServiceHostAndroid, the base of every effect service host on
// Android: it decides from an effect's manifest which services to create and
// which to destroy, tears them down when the effect stops, and carries the
// Java natives that push the camera format and frames into the face tracking
// and optical-flow providers.
//
// Thread rules: prepareServices() runs on the engine's thread, stopEffect()
// and the natives on Java threads. Each native keeps the host (and the face
// tracking provider it reaches) in use while it runs; closing the Java host
// never waits for them, and the last native to finish on a closed host
// deletes it.
#pragma once

#include <jni.h>

#include <memory>
#include <mutex>

#include "nuvex/manifest/manifest.h"
#include "nuvex/services/effect_service_host_base.h"
#include "qzjni/qzjni.h"
#include "thread_safety/mutex.h"

namespace nuvex {
namespace dataprovider {
namespace android {

class FaceTrackerDataProviderAndroid;

// The Android optical-flow provider. No host of these libraries creates one.
class OpticalFlowDataProviderAndroid {
 public:
  virtual ~OpticalFlowDataProviderAndroid() = default;
  virtual void setupImageSourceFacet(int width, int height, int stride, int degrees,
                                     bool orientationFlag) = 0;
  virtual void updateFrame(jbyteArray frame) = 0;
  virtual void updateFrame(jobject buffer) = 0;
};

}  // namespace android
}  // namespace dataprovider

namespace services {
namespace android {

class TouchServiceAndroid;
class VideoServiceAndroid;

class EffectServiceHostAndroid : public EffectServiceHostBase, public qzjni::HybridBase {
 public:
  // The Java class that holds the hybrid data of every host object.
  static constexpr const char* kJavaHybridClass =
      "com/halvard/optiframe/mediapipeline/arengineservices/interfaces/EffectServiceHost";

  EffectServiceHostAndroid();
  ~EffectServiceHostAndroid() override;

  virtual dataprovider::android::FaceTrackerDataProviderAndroid* getFaceTrackingProviderAndroid();
  virtual dataprovider::android::OpticalFlowDataProviderAndroid*
  getOpticalFlowDataProviderAndroid();
  virtual TouchServiceAndroid* getTouchServiceAndroid();
  virtual std::shared_ptr<VideoServiceAndroid> getVideoServiceAndroid();

  // The face tracking provider for one frame native, and what keeps it from
  // deletion until the native ends: a use of the registered provider, or
  // else providerMutex, held for as long as the result lives. By default
  // getFaceTrackingProviderAndroid() under providerMutex, for a host that
  // swaps a bare provider pointer under that lock. Called without it. The
  // hold travels with the result, where the lock analysis cannot follow it:
  // the lock stays held until the result goes, so nothing that takes
  // providerMutex may run while it lives.
  struct FaceProviderUse {
    dataprovider::android::FaceTrackerDataProviderAndroid* provider = nullptr;
    qzjni::PeerUse use;
    std::unique_lock<thread_safety::Mutex> hold;
  };
  virtual FaceProviderUse useFaceTrackingProviderAndroid() EXCLUDES(providerMutex);

  // The face tracker provider's create and destroy may call into Java, so
  // they run without providerMutex.
  virtual void createFaceTrackerDataProvider() EXCLUDES(providerMutex);
  virtual void destroyFaceTrackerDataProvider() EXCLUDES(providerMutex);
  virtual void createTouchService();
  virtual void destroyTouchService();
  virtual void createMotionDataProvider();
  virtual void destroyMotionDataProvider();
  virtual void createOpticalFlowProvider();
  virtual void destroyOpticalFlowProvider();
  virtual void createIdentityService();
  virtual void destroyIdentityService();
  virtual void createCaptureEventService();
  virtual void createCameraShareService();
  virtual void createLocaleService();
  virtual void createLocationService();
  virtual void destroyLocationService();
  virtual void destroyHTTPClientService();
  virtual void destroyAssetService();
  virtual void createAudioService();
  virtual void destroyAudioService();
  virtual void createAudioBufferDataProvider();
  virtual void destroyAudioBufferDataProvider();
  virtual void createVideoService();
  virtual void destroyVideoService();
  virtual void createLiveStreamingService();
  virtual void destroyLiveStreamingService();
  virtual void createInstructionService();
  virtual void destroyInstructionService();

  // Stores `manifest` and creates the services it asks for, destroying the
  // others. An empty pointer changes nothing. Each create may be called when
  // its service already exists.
  void prepareServices(std::shared_ptr<const nuvex::manifest::Manifest> manifest)
      EXCLUDES(providerMutex);
  // Destroys every service that an effect may have asked for; keeps the manifest.
  void stopEffect() EXCLUDES(providerMutex);

  // Registers the natives of the Java EffectServiceHost. Throws when the
  // class is missing or the registration is rejected.
  static void registerNatives();

 protected:
  // Held by the frame natives while they use a provider handed out as a bare
  // pointer (the optical-flow provider, and by default the face tracking
  // one), and by a derived host while it replaces such a pointer, so that a
  // provider is never released under a running frame. A derived host may
  // guard its own state with it too, as long as it never holds it across a
  // call into Java or a provider.
  thread_safety::Mutex providerMutex;

 private:
  friend struct EffectServiceHostNatives;
  std::shared_ptr<const nuvex::manifest::Manifest> manifest;
};

}  // namespace android
}  // namespace services
}  // namespace nuvex
