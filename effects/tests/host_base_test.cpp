// Service reconciliation of the effect service host base.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/effect_service_host_android.h"

namespace {

using nuvex::manifest::Manifest;
using nuvex::services::android::EffectServiceHostAndroid;

// Records every create and destroy call by name.
class RecordingHost : public EffectServiceHostAndroid {
 public:
  std::vector<std::string> calls;
// The recorded text is made from the method name itself, so the two cannot drift apart. `override`
// stops the build if the base class no longer has such a virtual method.
#define RECORD(name) \
  void name() override { calls.push_back(#name); }
  RECORD(createFaceTrackerDataProvider)
  RECORD(destroyFaceTrackerDataProvider)
  RECORD(createTouchService)
  RECORD(destroyTouchService)
  RECORD(createMotionDataProvider)
  RECORD(destroyMotionDataProvider)
  RECORD(createOpticalFlowProvider)
  RECORD(destroyOpticalFlowProvider)
  RECORD(createIdentityService)
  RECORD(destroyIdentityService)
  RECORD(createCaptureEventService)
  RECORD(createCameraShareService)
  RECORD(createLocaleService)
  RECORD(createLocationService)
  RECORD(destroyLocationService)
  RECORD(destroyHTTPClientService)
  RECORD(destroyAssetService)
  RECORD(createAudioService)
  RECORD(destroyAudioService)
  RECORD(createAudioBufferDataProvider)
  RECORD(destroyAudioBufferDataProvider)
  RECORD(createVideoService)
  RECORD(destroyVideoService)
  RECORD(createLiveStreamingService)
  RECORD(destroyLiveStreamingService)
  RECORD(createInstructionService)
  RECORD(destroyInstructionService)
#undef RECORD
};

// These are created whatever the flags say, after the services that depend on a flag.
const std::vector<std::string> kUnconditional = {"createCaptureEventService",
                                                 "createCameraShareService", "createLocaleService"};

// Takes `a` by value, so the caller's list stays as it was while the copy is extended and
// returned.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each flag picks either the create or the destroy call of its service, and the position in the
// sequence is the same either way. The audio flag drives two services, the audio service and the
// audio buffer provider, so ten flags give eleven calls before the unconditional ones.
TEST(EffectServiceHostBase, PrepareServicesReconcilesEveryCapabilityInOrder) {
  Manifest::Flags faceOnly;
  faceOnly.faceTracking = true;
  Manifest::Flags all;
  all.faceTracking = all.touch = all.motion = all.opticalFlow = all.identity = all.audio =
      all.video = all.liveStreaming = all.location = all.instructions = true;
  Manifest::Flags audioAndLocation;
  audioAndLocation.audio = audioAndLocation.location = true;

  const struct {
    const char* name;
    Manifest::Flags flags;
    std::vector<std::string> expected;
  } cases[] = {
      {"face tracking only",
       faceOnly,
       {"createFaceTrackerDataProvider", "destroyTouchService", "destroyMotionDataProvider",
        "destroyOpticalFlowProvider", "destroyIdentityService", "destroyAudioService",
        "destroyAudioBufferDataProvider", "destroyVideoService", "destroyLiveStreamingService",
        "destroyLocationService", "destroyInstructionService"}},
      {"everything",
       all,
       {"createFaceTrackerDataProvider", "createTouchService", "createMotionDataProvider",
        "createOpticalFlowProvider", "createIdentityService", "createAudioService",
        "createAudioBufferDataProvider", "createVideoService", "createLiveStreamingService",
        "createLocationService", "createInstructionService"}},
      {"audio and location",
       audioAndLocation,
       {"destroyFaceTrackerDataProvider", "destroyTouchService", "destroyMotionDataProvider",
        "destroyOpticalFlowProvider", "destroyIdentityService", "createAudioService",
        "createAudioBufferDataProvider", "destroyVideoService", "destroyLiveStreamingService",
        "createLocationService", "destroyInstructionService"}},
  };
  for (const auto& c : cases) {
    // A new host for each case keeps the recorded calls of one manifest apart from those of the
    // next.
    RecordingHost host;
    host.prepareServices(std::make_shared<const Manifest>(c.flags));
    EXPECT_EQ(host.calls, plus(c.expected, kUnconditional)) << c.name;
  }
}

// The second call does not compare the manifest with the one already held. It repeats the full
// sequence, so a create method can be called again with no destroy in between.
TEST(EffectServiceHostBase, PreparingTwiceCreatesAgainAndAnEmptyManifestChangesNothing) {
  Manifest::Flags flags;
  flags.faceTracking = true;
  auto manifest = std::make_shared<const Manifest>(flags);
  RecordingHost host;
  host.prepareServices(manifest);
  const std::vector<std::string> once = host.calls;
  host.prepareServices(manifest);
  EXPECT_EQ(host.calls, plus(once, once));

  host.calls.clear();
  // A null manifest ends the call before any service is touched, the unconditional ones included.
  host.prepareServices(nullptr);
  EXPECT_TRUE(host.calls.empty());
  // The first manifest is still held by the host.
  EXPECT_EQ(manifest.use_count(), 2);
}

// The destroy calls do not depend on the flags: face tracking alone was requested, yet the other
// services are destroyed too. The order differs from prepareServices, as location comes before
// live streaming here. The HTTP client and asset services appear although prepareServices made no
// call for them.
TEST(EffectServiceHostBase, StopEffectDestroysThirteenServicesInOrder) {
  Manifest::Flags flags;
  flags.faceTracking = true;
  auto manifest = std::make_shared<const Manifest>(flags);
  RecordingHost host;
  host.prepareServices(manifest);
  host.calls.clear();
  host.stopEffect();
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{
                "destroyFaceTrackerDataProvider", "destroyTouchService",
                "destroyMotionDataProvider", "destroyOpticalFlowProvider", "destroyIdentityService",
                "destroyHTTPClientService", "destroyAssetService", "destroyAudioService",
                "destroyAudioBufferDataProvider", "destroyVideoService", "destroyLocationService",
                "destroyLiveStreamingService", "destroyInstructionService"}));
  // Stopping the effect does not release the manifest; the host still holds its reference.
  EXPECT_EQ(manifest.use_count(), 2);
}

// No prepareServices call is made, so these are the getters' defaults. Callers must therefore
// expect null for a service that a host does not provide.
TEST(EffectServiceHostBase, OffersNoServiceByDefault) {
  RecordingHost host;
  // The first two getters are called through the base interface, the other two through the Android
  // class that declares them.
  nuvex::services::EffectServiceHostBase& base = host;
  EXPECT_EQ(base.getFaceTrackerDataProvider(), nullptr);
  EXPECT_EQ(base.getTouchService(), nullptr);
  EXPECT_EQ(host.getFaceTrackingProviderAndroid(), nullptr);
  EXPECT_EQ(host.getOpticalFlowDataProviderAndroid(), nullptr);
}

}  // namespace
