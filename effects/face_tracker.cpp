// FaceTracker: orientation, geometry changes, brightness and face records.
#include "effects/face_tracker.h"

#include <algorithm>
#include <chrono>

#include "effects/invariant_exception.h"
#include "mienscan/face_tracker.h"
#include "effects/soft_error.h"

namespace nuvex {
namespace tracking {

// Turns camera frames upright, runs the outside tracker on them and converts the faces it follows
// into FaceVO records. State holds what one frame hands to the next: the followed faces, the last
// geometry, the image buffers and the brightness average. The setters change the tracker or that
// state under trackerMutex, so a setting waits for a running frame; still image capture is an
// atomic flag instead. track() returns 0 until loadModels() has succeeded, while the settings may
// come earlier.
struct FaceTracker::State {
  State() { temporalAverage.set_parameters(0.1f, 0.001f, 50); }

  nvx::face_tracker tracker;
  std::vector<nvx::face> faces;  // the faces followed from frame to frame
  std::vector<uint8_t> uprightImage;
  std::vector<uint8_t> orientationScratch;
  bool temporalAveraging = true;
  nvx::temporal_average temporalAverage;
  bool modelsLoaded = false;
  bool highPolyModel = false;
  int32_t lastWidth = 0;
  int32_t lastHeight = 0;
  int32_t lastRotation = 0;
  bool lastOrientationFlag = false;
};

namespace {

// Changes only the landmarks, in place; mesh and transform stay as the tracker left them.
void scaleLandmarks(std::vector<nvx::face>& faces, float factor) {
  for (nvx::face& f : faces) {
    for (float& v : f.landmarks) v *= factor;
  }
}

// The soft asserts report an unexpected length, and each copy is bounded by the smaller of source
// and destination. A list of 100 landmarks thus yields 100 values and never reads past its end.
FaceVO toFaceVO(const nvx::face& f) {
  FaceVO vo;
  if (f.landmarks.size() != 136) NUVEX_SOFT_ASSERT_FAILED();
  if (f.mesh.size() != 1071) NUVEX_SOFT_ASSERT_FAILED();
  std::copy(f.transform, f.transform + 16, vo.transform);
  std::copy_n(f.landmarks.begin(), std::min<size_t>(f.landmarks.size(), 136), vo.landmarks);
  std::copy_n(f.mesh.begin(), std::min<size_t>(f.mesh.size(), 1071), vo.meshVertices);
  return vo;
}

}  // namespace

FaceTracker::FaceTracker(platform::Logger* logger) : logger(logger), state(new State) {}

// Defined here because State is incomplete in the header, and unique_ptr needs the full type to
// delete it.
FaceTracker::~FaceTracker() = default;

void FaceTracker::loadModels(const std::string& first, const std::string& second,
                             const std::string& third) {
  thread_safety::MutexLock lock(trackerMutex);
  state->tracker.load_models(first, second, third);
  // Applies the choice that setHighPolyModel() could only store while no models were loaded.
  if (state->highPolyModel) {
    state->tracker.use_high_poly_model();
  } else {
    state->tracker.use_68_model();
  }
  // Set last, so that a throw during the first load leaves track() returning 0.
  state->modelsLoaded = true;
}

void FaceTracker::setCalibration(float focalX, float focalY, float centreX, float centreY) {
  thread_safety::MutexLock lock(trackerMutex);
  state->tracker.set_calibration(focalX, focalY, centreX, centreY);
}

void FaceTracker::setHighPolyModel(bool on) {
  thread_safety::MutexLock lock(trackerMutex);
  state->highPolyModel = on;
  if (!state->modelsLoaded) return;
  if (on) {
    state->tracker.use_high_poly_model();
  } else {
    state->tracker.use_68_model();
  }
}

// The tracker and the brightness average get the same setting under one lock, so no frame runs
// with the two in disagreement.
void FaceTracker::setRandomSampling(bool on) {
  thread_safety::MutexLock lock(trackerMutex);
  state->tracker.use_random_sampling(on);
  state->temporalAverage.seed_random_engine(on);
}

// Takes no lock. A frame already running may still see the change, as track() reads the flag after
// its normal tracking pass.
void FaceTracker::setStillImageCapture(bool on) { stillImageCapture = on; }

int FaceTracker::track(const uint8_t* bytes, int width, int height, int stride, int rotation,
                       bool orientationFlag, std::vector<FaceVO>& out, int maxFaces) {
  thread_safety::MutexLock lock(trackerMutex);
  State& s = *state;
  if (!s.modelsLoaded) return 0;
  // The cast turns a negative rotation into a huge unsigned value, so one comparison rejects both
  // ends of the range. It comes before any change to the state.
  if (static_cast<unsigned>(rotation) > 360u) throw InvariantException("invalid degrees parameter");

  nvx::ImageOrientation orientation;
  // Rounds down to a quarter turn: 135 becomes 90 and 359 becomes 270. A rotation of 360 stays 360
  // and falls to the default, the same as 0.
  switch (rotation - rotation % 90) {
    case 90: orientation = nvx::ImageOrientation_90; break;
    case 180: orientation = nvx::ImageOrientation_180; break;
    case 270: orientation = nvx::ImageOrientation_270; break;
    default: orientation = nvx::ImageOrientation_0; break;
  }
  int uprightWidth = 0, uprightHeight = 0;
  nvx::fix_image_orientation(bytes, width, height, stride, orientation, orientationFlag,
                             s.uprightImage, s.orientationScratch, uprightWidth, uprightHeight);

  const int limit = std::max(maxFaces, 0);
  // Only ever shortens the list; a negative maxFaces counts as 0 and empties it.
  if (s.faces.size() > static_cast<size_t>(limit)) s.faces.resize(static_cast<size_t>(limit));

  // Follow the faces into the new geometry, or start afresh.
  const bool sameSize = width == s.lastWidth && height == s.lastHeight;
  const bool sameRotation = rotation == s.lastRotation;
  const bool sameFlag = orientationFlag == s.lastOrientationFlag;
  if (!(sameSize && sameRotation && sameFlag)) {
    bool rescalable = false;
    float sx = 1.0f;
    if (s.lastWidth > 0 && s.lastHeight > 0) {
      sx = static_cast<float>(uprightWidth) / static_cast<float>(s.lastWidth);
      const float sy = static_cast<float>(uprightHeight) / static_cast<float>(s.lastHeight);
      // Landmarks survive only a uniform change of scale. From 640 by 480 to an upright 1280 by
      // 960 both ratios are 2 and the landmarks are doubled; to 1280 by 720 they are 2 and 1.5,
      // and the faces are dropped.
      rescalable = sx == sy && sx != 1.0f;
    }
    const bool keep = sameRotation && rescalable && (!sameSize || !sameFlag);
    if (keep) {
      scaleLandmarks(s.faces, sx);
    } else {
      s.faces.clear();
    }
  }

  s.tracker.run(s.uprightImage.data(), uprightWidth, uprightHeight, uprightWidth, s.faces, limit,
                0.8f);
  if (stillImageCapture && s.faces.empty()) {
    s.tracker.run_static(s.uprightImage.data(), uprightWidth, uprightHeight, uprightWidth, s.faces,
                         limit, 0.8f);
  }
  const size_t n = s.faces.size();
  // Records are written from index 0, and entries past the returned count keep their old contents,
  // so callers must go by the count.
  if (out.size() < n) out.resize(n);

  // Stored before the return for no faces, so the next frame is compared with this one even when
  // it showed nobody.
  s.lastWidth = width;
  s.lastHeight = height;
  s.lastRotation = rotation;
  s.lastOrientationFlag = orientationFlag;

  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  if (n == 0) return 0;
  // A degenerate frame has no region to average over.
  const bool averaging = s.temporalAveraging && uprightWidth > 0 && uprightHeight > 0;
  if (averaging) {
    for (size_t i = 0; i < n; ++i) {
      nvx::rectangle_ b = s.temporalAverage.calculate_face_bounds(s.faces[i]);
      // std::clamp needs its lower bound not above the upper one, which a width or height of 0
      // would break; the check on averaging rules that out.
      b.x0 = std::clamp(b.x0, 0, uprightWidth - 1);
      b.x1 = std::clamp(b.x1, 0, uprightWidth - 1);
      b.y0 = std::clamp(b.y0, 0, uprightHeight - 1);
      b.y1 = std::clamp(b.y1, 0, uprightHeight - 1);
      s.temporalAverage.update(static_cast<int>(i), s.uprightImage.data(), uprightWidth, b);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    FaceVO vo = toFaceVO(s.faces[i]);
    vo.timestamp = now;
    if (s.temporalAveraging) {
      const float b = s.temporalAverage.get_average(static_cast<int>(i)) * (1.0f / 255.0f);
      // Scales the average from 0 to 255 down to 0 to 1, so 51 gives 0.2. Zero or less becomes
      // 0.001, which keeps the brightness above zero.
      vo.brightness = b > 0.0f ? b : 0.001f;
    }
    out[i] = vo;
  }
  return static_cast<int>(n);
}

}  // namespace tracking
}  // namespace nuvex
