// FaceTracker drives the mienscan face tracker: it keeps the faces tracked
// from frame to frame, turns each frame upright, chooses the model, passes
// the calibration and converts the tracked faces to FaceVO records.
//
// Thread rules: track() runs on the tracking worker, the settings and model
// loading on Java threads. Every call into the outside tracker is serialised
// by one mutex, so they may come from any thread at once.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "effects/face_vo.h"
#include "effects/logger.h"
#include "thread_safety/mutex.h"

namespace nuvex {
namespace tracking {

class FaceTracker {
 public:
  explicit FaceTracker(platform::Logger* logger);
  FaceTracker(const FaceTracker&) = delete;
  FaceTracker& operator=(const FaceTracker&) = delete;

  // Loads the tracker's models, then selects the model that
  // setHighPolyModel() chose. Throws what the tracker throws; the models then
  // count as not loaded.
  virtual void loadModels(const std::string& first, const std::string& second,
                          const std::string& third) EXCLUDES(trackerMutex);
  virtual void setCalibration(float focalX, float focalY, float centreX, float centreY)
      EXCLUDES(trackerMutex);
  // Chooses the high-poly (true) or the 68-point model; switches at once when
  // the models are loaded.
  virtual void setHighPolyModel(bool on) EXCLUDES(trackerMutex);
  // Tracks one frame and appends a record per face to `out` (grown to the
  // face count, never shrunk). Returns the face count; 0 before loadModels().
  // Throws InvariantException "invalid degrees parameter" for a rotation
  // outside 0 to 360, leaving the state unchanged.
  virtual int track(const uint8_t* bytes, int width, int height, int stride, int rotation,
                    bool orientationFlag, std::vector<FaceVO>& out, int maxFaces)
      EXCLUDES(trackerMutex);
  // Declared after the operations: the destructor takes the last slot.
  virtual ~FaceTracker();

  void setRandomSampling(bool on) EXCLUDES(trackerMutex);
  // When on, a frame in which tracking finds no face is tried again as a
  // still image.
  void setStillImageCapture(bool on);

 private:
  struct State;
  [[maybe_unused]] platform::Logger* logger;  // taken at construction; nothing logs through it yet
  thread_safety::Mutex trackerMutex;
  // The outside tracker and everything kept from frame to frame.
  std::unique_ptr<State> state PT_GUARDED_BY(trackerMutex);
  std::atomic<bool> stillImageCapture{false};
};

}  // namespace tracking
}  // namespace nuvex
