// FaceTrackerDataProviderAndroid, the native half of the Java
// FaceTrackerDataProviderImpl: it takes the camera's image format and
// frames, checks each frame's size, copies its Y plane into the tracking
// pipeline (the provider core) and manages the face tracker and its models.
//
// Thread rules: frames and the image format arrive on the camera thread,
// init/destroy and the model calls on Java threads, the engine's calls on its
// own thread; every operation may run at the same time as the others.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "image_description.h"
#include "logger.h"
#include "qzjni/qzjni.h"

namespace nuvex {
namespace tracking {
class FaceTracker;
class FaceTrackerProvider;
}  // namespace tracking

namespace dataprovider {
namespace android {

class FaceTrackerDataProviderAndroid : public qzjni::HybridBase {
 public:
  // The Java class that holds the hybrid data of every provider object.
  static constexpr const char* kJavaHybridClass =
      "com/halvard/optiframe/mediapipeline/dataproviders/facetracker/interfaces/"
      "FaceTrackerDataProvider";

  FaceTrackerDataProviderAndroid();
  ~FaceTrackerDataProviderAndroid() override;

  // Creates the provider core (durations in microseconds: result freshness
  // window, result wait time-out, maximum frame age), replacing a previous one.
  virtual void init(int resultFreshness, int resultWaitTimeout, int maxFrameAge);
  // Releases the provider core.
  virtual void destroy();
  virtual void setMaxFaces(int n);
  virtual void setFieldOfView(float radians);
  virtual void setStillImageCapture(bool on);
  virtual void disableRandomSampling();
  virtual void setupImageSourceFacet(int width, int height, int stride, int degrees,
                                     bool orientationFlag);
  // Loads the tracker's models unless they are loaded. Throws what the
  // tracker throws; the models then count as not loaded.
  virtual void loadModels(const std::string& first, const std::string& second,
                          const std::string& third);
  // Stops accepting frames until the next loadModels.
  virtual void releaseModels();
  virtual bool isFaceTrackerReady();
  // Whether a frame was taken since the last format change or releaseModels.
  virtual bool hasImageData();
  // One camera frame in a Java byte array.
  virtual void updateFrame(jbyteArray frame);
  // One camera frame of `count` bytes in a direct byte buffer. A non-direct
  // buffer, or a count beyond its capacity, raises a Java exception.
  virtual void updateFrame(jobject buffer, int count);
  // The provider core; empty before init and after destroy.
  virtual std::shared_ptr<tracking::FaceTrackerProvider> getFaceTrackerProvider();

  // Whether a frame of `size` bytes is accepted now.
  bool canWriteImage(int64_t size);
  // Checks a frame of `size` bytes and, when accepted, copies its Y plane
  // into the pipeline, under one hold of the frame lock. Returns whether the
  // frame was taken.
  bool offerFrame(const uint8_t* bytes, int64_t size);
  std::shared_ptr<tracking::FaceTracker> getFaceTracker();

  // Registers the natives of the Java FaceTrackerDataProviderImpl.
  static void registerNatives();

 private:
  bool sizeAcceptedLocked(int64_t size);
  bool writeImageLocked(const uint8_t* bytes);

  platform::AndroidLogger logger;
  std::mutex trackerMutex;  // lazy creation of faceTracker
  std::shared_ptr<tracking::FaceTracker> faceTracker;
  std::mutex providerMutex;  // replacing and copying `provider`
  std::shared_ptr<tracking::FaceTrackerProvider> provider;
  fx::ImageDescription imageDescription;
  int64_t minimumImageSize = 0;
  std::atomic<bool> imageDataWritten{false};
  std::atomic<bool> modelsLoaded{false};
  std::atomic<bool> initialised{false};
  std::mutex modelsMutex;
  std::mutex frameMutex;
  bool badSizeReported = false;
};

}  // namespace android
}  // namespace dataprovider
}  // namespace nuvex
