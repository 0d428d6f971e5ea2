// FaceTrackerDataProviderAndroid, the native half of the Java
// FaceTrackerDataProviderImpl: it takes the camera's image format and
// frames, checks each frame's size, copies its Y plane into the tracking
// pipeline (the provider core) and manages the face tracker and its models.
//
// Thread rules: frames and the image format arrive on the camera thread,
// init/destroy and the model calls on Java threads, the engine's calls on its
// own thread; every operation may run at the same time as the others. The
// frame lock is taken before the provider lock, never the other way round;
// model loading runs under the models lock alone.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "effects/image_description.h"
#include "effects/logger.h"
#include "qzjni/qzjni.h"
#include "thread_safety/mutex.h"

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
  virtual void init(int resultFreshness, int resultWaitTimeout, int maxFrameAge)
      EXCLUDES(providerMutex, trackerMutex);
  // Releases the provider core.
  virtual void destroy() EXCLUDES(providerMutex);
  virtual void setMaxFaces(int n) EXCLUDES(providerMutex);
  virtual void setFieldOfView(float radians) EXCLUDES(frameMutex);
  virtual void setStillImageCapture(bool on) EXCLUDES(trackerMutex);
  virtual void disableRandomSampling() EXCLUDES(trackerMutex);
  virtual void setupImageSourceFacet(int width, int height, int stride, int degrees,
                                     bool orientationFlag) EXCLUDES(frameMutex);
  // Loads the tracker's models unless they are loaded. Throws what the
  // tracker throws; the models then count as not loaded.
  virtual void loadModels(const std::string& first, const std::string& second,
                          const std::string& third) EXCLUDES(modelsMutex, trackerMutex);
  // Stops accepting frames until the next loadModels.
  virtual void releaseModels() EXCLUDES(modelsMutex);
  virtual bool isFaceTrackerReady();
  // Whether a frame was taken since the last format change or releaseModels.
  virtual bool hasImageData();
  // One camera frame in a Java byte array.
  virtual void updateFrame(jbyteArray frame) EXCLUDES(frameMutex, providerMutex);
  // One camera frame of `count` bytes in a direct byte buffer. A non-direct
  // buffer, or a count beyond its capacity, raises a Java exception.
  virtual void updateFrame(jobject buffer, int count) EXCLUDES(frameMutex, providerMutex);
  // The provider core; empty before init and after destroy.
  virtual std::shared_ptr<tracking::FaceTrackerProvider> getFaceTrackerProvider()
      EXCLUDES(providerMutex);

  // Whether a frame of `size` bytes is accepted now.
  bool canWriteImage(int64_t size) EXCLUDES(frameMutex);
  // Checks a frame of `size` bytes and, when accepted, copies its Y plane
  // into the pipeline, under one hold of the frame lock. Returns whether the
  // frame was taken.
  bool offerFrame(const uint8_t* bytes, int64_t size) EXCLUDES(frameMutex, providerMutex);
  std::shared_ptr<tracking::FaceTracker> getFaceTracker() EXCLUDES(trackerMutex);

  // Registers the natives of the Java FaceTrackerDataProviderImpl.
  static void registerNatives();

 private:
  bool sizeAcceptedLocked(int64_t size) REQUIRES(frameMutex);
  bool writeImageLocked(const uint8_t* bytes) REQUIRES(frameMutex) EXCLUDES(providerMutex);

  platform::AndroidLogger logger;
  thread_safety::Mutex trackerMutex;  // lazy creation of faceTracker
  std::shared_ptr<tracking::FaceTracker> faceTracker GUARDED_BY(trackerMutex);
  thread_safety::Mutex providerMutex;  // replacing and copying `provider`
  std::shared_ptr<tracking::FaceTrackerProvider> provider GUARDED_BY(providerMutex);
  fx::ImageDescription imageDescription GUARDED_BY(frameMutex);
  int64_t minimumImageSize GUARDED_BY(frameMutex) = 0;
  // Read without a lock; set under frameMutex as a frame is taken, cleared
  // under frameMutex or modelsMutex.
  std::atomic<bool> imageDataWritten{false};
  std::atomic<bool> modelsLoaded{false};  // read without a lock, changed under modelsMutex
  std::atomic<bool> initialised{false};
  // Orders the check and the load of the models against their release.
  thread_safety::Mutex modelsMutex;
  thread_safety::Mutex frameMutex;  // the format, the size checks and each frame's copy
  bool badSizeReported GUARDED_BY(frameMutex) = false;
};

}  // namespace android
}  // namespace dataprovider
}  // namespace nuvex
