// The provider core: the engine-facing face tracker data provider and owner
// of the background tracking pipeline (a FaceTrackingTask run by a
// BackgroundProcessor).
//
// Thread rules: enqueueFrame() on the camera thread, getLatestResult() on the
// engine's thread, setMaxFaces() on any thread; the task runs on the
// processor's worker only.
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <vector>

#include "effects/background_processor.h"
#include "effects/face_tracker.h"
#include "effects/face_vo.h"
#include "nuvex/dataprovider/face_tracker_data_provider.h"

namespace nuvex {
namespace tracking {

// The face records of one frame, published before they are tracked: the
// worker fulfils the promise when tracking ends, or stores the failure in it.
// The future is shared, so it may be read any number of times.
struct PendingFaces : fx::BackgroundResult {
  PendingFaces() : future(promise.get_future().share()) {}
  ~PendingFaces() override = default;

  std::promise<std::vector<FaceVO>> promise;
  std::shared_future<std::vector<FaceVO>> future;
};

// Holds the tracker a pipeline runs, and runs it on one frame.
class TrackerHolder {
 public:
  // Throws InvariantException for a null tracker; switches the tracker to
  // the high-poly model.
  TrackerHolder(platform::Logger* logger, std::shared_ptr<FaceTracker> tracker);
  // Calibrates the tracker for the upright image and tracks one frame.
  std::vector<FaceVO> trackFrame(const fx::ImageDescription& description, const uint8_t* bytes,
                                 int maxFaces);

 private:
  [[maybe_unused]] platform::Logger* logger;  // taken at construction; nothing logs through it yet
  std::shared_ptr<FaceTracker> tracker;
};

class FaceTrackingTask : public fx::BackgroundTask {
 public:
  FaceTrackingTask(platform::Logger* logger, std::shared_ptr<FaceTracker> tracker, int maxFaces);
  fx::ResultRecord makeResult(const fx::FramePacket& frame) override;
  void processFrame(const fx::FramePacket& frame,
                    const std::shared_ptr<fx::BackgroundResult>& latest) override;
  void setMaxFaces(int n) { maxFaces = n; }

 private:
  TrackerHolder trackerHolder;
  std::atomic<int> maxFaces;
};

class FaceTrackerProvider final : public dataprovider::FaceTrackerDataProvider {
 public:
  // Durations in microseconds. Starts the worker. Throws InvariantException
  // for a null tracker.
  FaceTrackerProvider(platform::Logger* logger, std::shared_ptr<FaceTracker> tracker,
                      int64_t resultFreshness, int64_t resultWaitTimeout, int64_t maxFrameAge,
                      int maxFaces);
  // Stops the worker, then releases the task.
  ~FaceTrackerProvider();

  std::shared_ptr<PendingFaces> getLatestResult() override;
  void setMaxFaces(int n);
  // Copies [first, end) as the next frame to track.
  void enqueueFrame(const fx::ImageDescription& description, const uint8_t* first,
                    const uint8_t* end);

 private:
  std::shared_ptr<FaceTrackingTask> task;
  fx::BackgroundProcessor processor;
};

}  // namespace tracking
}  // namespace nuvex
