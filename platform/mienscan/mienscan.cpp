// The mienscan stand-in: orientation fix-up, a brightest-block detector, the
// temporal brightness average and the test script.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "mienscan/face_tracker.h"
#include "mienscan/script.h"

namespace nvx {
namespace {

// The record keeps the latest calls only, so a long run stays bounded.
constexpr size_t kMaxRecordedRuns = 64;
constexpr size_t kMaxRecordedUpdates = 256;

struct Script {
  std::mutex mutex;
  script::Record record;
  std::vector<std::vector<face>> runQueue;
  std::vector<std::vector<face>> staticQueue;
  bool detection = true;
  float average = -1.0f;
  bool failNext = false;
  std::function<void()> runHook;
};

Script& theScript() {
  static Script* s = new Script;  // outlives every tracker, also at exit
  return *s;
}

void select(script::Model model) {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.record.model = model;
  s.record.modelSelections.push_back(model);
}

// One face on the brightest block of the image, if it is bright enough.
std::vector<face> detect(const uint8_t* image, int width, int height, int stride) {
  std::vector<face> out;
  int block = std::max(8, std::min(width, height) / 10);
  if (width < block || height < block) return out;
  long best = -1;
  int bestX = 0, bestY = 0;
  for (int by = 0; by + block <= height; by += block) {
    for (int bx = 0; bx + block <= width; bx += block) {
      long sum = 0;
      for (int y = by; y < by + block; ++y) {
        const uint8_t* row = image + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = bx; x < bx + block; ++x) sum += row[x];
      }
      if (sum > best) {
        best = sum;
        bestX = bx;
        bestY = by;
      }
    }
  }
  if (best < 128L * block * block) return out;
  out.push_back(
      script::makeFace(bestX + block / 2.0f, bestY + block / 2.0f, static_cast<float>(block)));
  return out;
}

}  // namespace

void fix_image_orientation(const uint8_t* bytes, int width, int height, int stride,
                           ImageOrientation orientation, bool mirror, std::vector<uint8_t>& upright,
                           std::vector<uint8_t>& scratch, int& uprightWidth, int& uprightHeight) {
  if (width <= 0 || height <= 0) {
    uprightWidth = 0;
    uprightHeight = 0;
    upright.clear();
    return;
  }
  bool swap = orientation == ImageOrientation_90 || orientation == ImageOrientation_270;
  int outW = swap ? height : width;
  int outH = swap ? width : height;
  std::vector<uint8_t>& target = mirror ? scratch : upright;
  target.resize(static_cast<size_t>(outW) * static_cast<size_t>(outH));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bytes + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int x = 0; x < width; ++x) {
      int ox, oy;
      switch (orientation) {
        case ImageOrientation_90:
          ox = height - 1 - y;
          oy = x;
          break;
        case ImageOrientation_180:
          ox = width - 1 - x;
          oy = height - 1 - y;
          break;
        case ImageOrientation_270:
          ox = y;
          oy = width - 1 - x;
          break;
        default:
          ox = x;
          oy = y;
          break;
      }
      target[static_cast<size_t>(oy) * static_cast<size_t>(outW) + static_cast<size_t>(ox)] =
          row[x];
    }
  }
  if (mirror) {
    upright.resize(target.size());
    for (int y = 0; y < outH; ++y) {
      const uint8_t* src = scratch.data() + static_cast<size_t>(y) * static_cast<size_t>(outW);
      uint8_t* dst = upright.data() + static_cast<size_t>(y) * static_cast<size_t>(outW);
      for (int x = 0; x < outW; ++x) dst[x] = src[outW - 1 - x];
    }
  }
  uprightWidth = outW;
  uprightHeight = outH;
}

face_tracker::face_tracker() = default;
face_tracker::~face_tracker() = default;

void face_tracker::load_models(const std::string& detector, const std::string& landmarks,
                               const std::string& mesh) {
  for (const std::string* path : {&detector, &landmarks, &mesh}) {
    std::ifstream in(*path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read model file " + *path);
  }
  modelsLoaded_ = true;
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.record.modelLoads;
  s.record.modelPaths = {detector, landmarks, mesh};
}

void face_tracker::use_68_model() { select(script::Model::model68); }
void face_tracker::use_high_poly_model() { select(script::Model::highPoly); }

void face_tracker::set_calibration(float focalX, float focalY, float centreX, float centreY) {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.record.calibration = {focalX, focalY, centreX, centreY};
}

void face_tracker::use_random_sampling(bool on) {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.record.randomSampling.push_back(on);
}

void face_tracker::run(const uint8_t* image, int width, int height, int stride,
                       std::vector<face>& faces, int maxFaces, float threshold) {
  runAny(false, image, width, height, stride, faces, maxFaces, threshold);
}

void face_tracker::run_static(const uint8_t* image, int width, int height, int stride,
                              std::vector<face>& faces, int maxFaces, float threshold) {
  runAny(true, image, width, height, stride, faces, maxFaces, threshold);
}

void face_tracker::runAny(bool still, const uint8_t* image, int width, int height, int stride,
                          std::vector<face>& faces, int maxFaces, float threshold) {
  Script& s = theScript();
  std::function<void()> hook;
  std::vector<face> scripted;
  bool haveScripted = false, detection;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    hook = s.runHook;
    if (!still && s.failNext) {
      s.failNext = false;
      throw std::runtime_error("tracker failure");
    }
    auto& queue = still ? s.staticQueue : s.runQueue;
    if (!queue.empty()) {
      scripted = std::move(queue.front());
      queue.erase(queue.begin());
      haveScripted = true;
    }
    detection = s.detection;
    if (s.record.runs.size() >= kMaxRecordedRuns) s.record.runs.erase(s.record.runs.begin());
    s.record.runs.push_back(
        script::RunCall{still, width, height, stride, maxFaces, threshold, faces});
    size_t bytes =
        height > 0 && stride > 0 ? static_cast<size_t>(height) * static_cast<size_t>(stride) : 0;
    s.record.lastImage.assign(image, image + bytes);
  }
  if (hook) hook();
  if (haveScripted) {
    faces = std::move(scripted);
  } else if (detection && modelsLoaded_) {
    faces = detect(image, width, height, stride);
  } else {
    faces.clear();
  }
  size_t limit = maxFaces > 0 ? static_cast<size_t>(maxFaces) : 0;
  if (faces.size() > limit) faces.resize(limit);
}

temporal_average::temporal_average() = default;
temporal_average::~temporal_average() = default;

void temporal_average::set_parameters(float weight, float minimumChange, int maximumSamples) {
  weight_ = weight;
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.record.averageParameters = {weight, minimumChange, static_cast<float>(maximumSamples)};
}

void temporal_average::seed_random_engine(bool on) {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.record.seeds.push_back(on);
}

rectangle_ temporal_average::calculate_face_bounds(const face& f) const {
  if (f.landmarks.size() < 2) return rectangle_{0, 0, 0, 0};
  float minX = f.landmarks[0], maxX = f.landmarks[0], minY = f.landmarks[1], maxY = f.landmarks[1];
  for (size_t i = 0; i + 1 < f.landmarks.size(); i += 2) {
    minX = std::min(minX, f.landmarks[i]);
    maxX = std::max(maxX, f.landmarks[i]);
    minY = std::min(minY, f.landmarks[i + 1]);
    maxY = std::max(maxY, f.landmarks[i + 1]);
  }
  return rectangle_{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                    static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))};
}

void temporal_average::update(int faceIndex, const uint8_t* image, int stride,
                              const rectangle_& b) {
  {
    Script& s = theScript();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.record.updates.size() >= kMaxRecordedUpdates)
      s.record.updates.erase(s.record.updates.begin());
    s.record.updates.push_back(b);
  }
  if (faceIndex < 0) return;
  double sum = 0;
  long count = 0;
  for (int y = b.y0; y <= b.y1; ++y) {
    for (int x = b.x0; x <= b.x1; ++x) {
      sum += image[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
      ++count;
    }
  }
  float mean = count ? static_cast<float>(sum / count) : 0.0f;
  size_t i = static_cast<size_t>(faceIndex);
  if (averages_.size() <= i) averages_.resize(i + 1, -1.0f);
  averages_[i] = averages_[i] < 0 ? mean : averages_[i] + weight_ * (mean - averages_[i]);
}

float temporal_average::get_average(int faceIndex) const {
  {
    Script& s = theScript();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.average >= 0) return s.average;
  }
  size_t i = static_cast<size_t>(faceIndex);
  if (faceIndex < 0 || i >= averages_.size() || averages_[i] < 0) return 0.0f;
  return averages_[i];
}

namespace script {

void reset() {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.record = Record();
  s.runQueue.clear();
  s.staticQueue.clear();
  s.detection = true;
  s.average = -1.0f;
  s.failNext = false;
  s.runHook = nullptr;
}

Record record() {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.record;
}

void queueFaces(std::vector<face> faces) {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.runQueue.push_back(std::move(faces));
}

void queueStaticFaces(std::vector<face> faces) {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.staticQueue.push_back(std::move(faces));
}

void setDetection(bool on) {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.detection = on;
}

void setAverage(float value) {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.average = value;
}

void setRunHook(std::function<void()> hook) {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.runHook = std::move(hook);
}

void failNextRun() {
  Script& s = theScript();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.failNext = true;
}

face makeFace(float x, float y, float radius, size_t landmarkFloats, size_t meshFloats) {
  face f{};
  for (int i = 0; i < 16; ++i) f.transform[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  f.transform[12] = x;
  f.transform[13] = y;
  f.landmarks.resize(landmarkFloats);
  for (size_t i = 0; i + 1 < landmarkFloats; i += 2) {
    double angle = 2.0 * M_PI * static_cast<double>(i / 2) / 68.0;
    f.landmarks[i] = x + radius * static_cast<float>(std::cos(angle));
    f.landmarks[i + 1] = y + radius * static_cast<float>(std::sin(angle));
  }
  f.mesh.resize(meshFloats);
  for (size_t i = 0; i + 2 < meshFloats; i += 3) {
    f.mesh[i] = x;
    f.mesh[i + 1] = y;
    f.mesh[i + 2] = static_cast<float>(i / 3);
  }
  return f;
}

}  // namespace script
}  // namespace nvx
