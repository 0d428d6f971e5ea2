// Host stand-in of the engine's service host interface: the engine obtains
// every service an effect uses through these getters. Each returns an empty
// pointer unless a host offers the service.
#pragma once

#include <memory>

#include "nuvex/dataprovider/face_tracker_data_provider.h"

namespace nuvex {
namespace services {

// Engine services that no host of these libraries offers; opaque here.
class TouchService;
class MotionDataProvider;
class OpticalFlowDataProvider;
class IdentityService;
class CaptureEventService;
class CameraShareService;
class LocaleService;
class LocationService;
class HTTPClientService;
class AssetService;
class AudioService;
class AudioBufferDataProvider;
class VideoService;
class LiveStreamingService;
class InstructionService;
class TimeService;
class RandomService;
class SegmentationDataProvider;
class HandTrackerDataProvider;
class DepthDataProvider;
class PersistenceService;
class HapticsService;
class NetworkStateService;

class EffectServiceHostBase {
 public:
  virtual ~EffectServiceHostBase() = default;

  virtual std::shared_ptr<TouchService> getTouchService() { return {}; }
  virtual std::shared_ptr<MotionDataProvider> getMotionDataProvider() { return {}; }
  virtual std::shared_ptr<OpticalFlowDataProvider> getOpticalFlowDataProvider() { return {}; }
  virtual std::shared_ptr<IdentityService> getIdentityService() { return {}; }
  virtual std::shared_ptr<CaptureEventService> getCaptureEventService() { return {}; }
  virtual std::shared_ptr<CameraShareService> getCameraShareService() { return {}; }
  virtual std::shared_ptr<LocaleService> getLocaleService() { return {}; }
  virtual std::shared_ptr<LocationService> getLocationService() { return {}; }
  virtual std::shared_ptr<HTTPClientService> getHTTPClientService() { return {}; }
  virtual std::shared_ptr<AssetService> getAssetService() { return {}; }
  virtual std::shared_ptr<AudioService> getAudioService() { return {}; }
  virtual std::shared_ptr<AudioBufferDataProvider> getAudioBufferDataProvider() { return {}; }
  virtual std::shared_ptr<VideoService> getVideoService() { return {}; }
  virtual std::shared_ptr<LiveStreamingService> getLiveStreamingService() { return {}; }
  virtual std::shared_ptr<InstructionService> getInstructionService() { return {}; }
  virtual std::shared_ptr<TimeService> getTimeService() { return {}; }
  virtual std::shared_ptr<dataprovider::FaceTrackerDataProvider> getFaceTrackerDataProvider() {
    return {};
  }
  virtual std::shared_ptr<RandomService> getRandomService() { return {}; }
  virtual std::shared_ptr<SegmentationDataProvider> getSegmentationDataProvider() { return {}; }
  virtual std::shared_ptr<HandTrackerDataProvider> getHandTrackerDataProvider() { return {}; }
  virtual std::shared_ptr<DepthDataProvider> getDepthDataProvider() { return {}; }
  virtual std::shared_ptr<PersistenceService> getPersistenceService() { return {}; }
  virtual std::shared_ptr<HapticsService> getHapticsService() { return {}; }
  virtual std::shared_ptr<NetworkStateService> getNetworkStateService() { return {}; }
};

}  // namespace services
}  // namespace nuvex
