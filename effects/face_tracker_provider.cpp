// The face tracking task, its tracker holder and the provider core.
#include "effects/face_tracker_provider.h"

#include <cmath>
#include <exception>
#include <utility>

#include "effects/invariant_exception.h"

namespace nuvex {
namespace tracking {

namespace {

// Links queued camera frames to the face tracker and hands the faces back through promises.
// enqueueFrame() posts a frame to the processor, makeResult() creates the pending result for a
// frame, and processFrame() fulfils it with what the tracker holder finds. getLatestResult() gives
// callers that pending result to wait on. A null tracker is refused at construction, so the later
// steps use it unchecked.
std::shared_ptr<FaceTracker> requireTracker(std::shared_ptr<FaceTracker> tracker) {
  if (!tracker) throw InvariantException("Precondition violation: null faceTracker_");
  return tracker;
}

}  // namespace

TrackerHolder::TrackerHolder(platform::Logger* logger, std::shared_ptr<FaceTracker> tracker)
    : logger(logger), tracker(requireTracker(std::move(tracker))) {
  // The member has to be named through this, since the plain name means the parameter, which has
  // been moved from. Before the models are loaded the tracker just remembers the choice.
  this->tracker->setHighPolyModel(true);
}

std::vector<FaceVO> TrackerHolder::trackFrame(const fx::ImageDescription& d, const uint8_t* bytes,
                                              int maxFaces) {
  float halfWidth = static_cast<float>(d.width) * 0.5f;
  float halfHeight = static_cast<float>(d.height) * 0.5f;
  // Calibration describes the upright image: a frame of 1280 by 720 at rotation 90 gets half sizes
  // of 360 and 640.
  if (d.rotation == 90 || d.rotation == 270) std::swap(halfWidth, halfHeight);
  // The field of view spans the upright height. With a half height of 640 and an angle of pi / 2
  // the focal length is 640 / tan(pi / 4) = 640.
  const float focal =
      static_cast<float>(halfHeight / std::tan(static_cast<double>(d.fieldOfView) * 0.5));
  tracker->setCalibration(focal, focal, halfWidth, halfHeight);
  std::vector<FaceVO> faces;
  // The returned count can be ignored: the list starts empty and is grown to exactly that count.
  tracker->track(bytes, d.width, d.height, d.stride, d.rotation, d.orientationFlag, faces,
                 maxFaces);

  return faces;
}

FaceTrackingTask::FaceTrackingTask(platform::Logger* logger, std::shared_ptr<FaceTracker> tracker,
                                   int maxFaces)
    : trackerHolder(logger, std::move(tracker)), maxFaces(maxFaces) {}

// Each frame needs a new object, because a promise can be fulfilled only once.
fx::ResultRecord FaceTrackingTask::makeResult(const fx::FramePacket& frame) {
  return fx::ResultRecord{std::make_shared<PendingFaces>(), frame.timestamp};
}

void FaceTrackingTask::processFrame(const fx::FramePacket& frame,
                                    const std::shared_ptr<fx::BackgroundResult>& latest) {
  // The unchecked cast relies on makeResult() being the source of these results.
  std::shared_ptr<PendingFaces> pending = std::static_pointer_cast<PendingFaces>(latest);
  if (!pending) return;
  try {
    pending->promise.set_value(
        trackerHolder.trackFrame(frame.imageDescription, frame.first, maxFaces));
  } catch (...) {
    // Waiters on this frame wake with the failure instead of waiting forever.
    pending->promise.set_exception(std::current_exception());
    // Passes the failure on to the caller of this method as well as to the waiters.
    throw;
  }
}

// The task is shared: the processor runs it, and this object keeps it so that setMaxFaces() can
// reach it.
FaceTrackerProvider::FaceTrackerProvider(platform::Logger* logger,
                                         std::shared_ptr<FaceTracker> tracker,
                                         int64_t resultFreshness, int64_t resultWaitTimeout,
                                         int64_t maxFrameAge, int maxFaces)
    : task(std::make_shared<FaceTrackingTask>(logger, std::move(tracker), maxFaces)),
      processor(logger, task, resultFreshness, resultWaitTimeout, maxFrameAge) {}

FaceTrackerProvider::~FaceTrackerProvider() = default;

std::shared_ptr<PendingFaces> FaceTrackerProvider::getLatestResult() {
  return std::static_pointer_cast<PendingFaces>(processor.waitForResult().result);
}

void FaceTrackerProvider::setMaxFaces(int n) { task->setMaxFaces(n); }

void FaceTrackerProvider::enqueueFrame(const fx::ImageDescription& description,
                                       const uint8_t* first, const uint8_t* end) {
  processor.post(description, first, end);
}

}  // namespace tracking
}  // namespace nuvex
