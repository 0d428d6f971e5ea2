// Host stand-in of the mienscan face tracker (namespace nvx).
//
// Deterministic: unless a test scripts the faces of the next run (see
// mienscan/script.h), a run finds at most one face, centred on the brightest
// block of the image, when that block is bright enough. The orientation
// fix-up really rotates and repacks the image. A face_tracker and a
// temporal_average must not be used by two threads at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nvx {

// One tracked face. The leading 16 floats are its 4x4 pose matrix.
struct face {
  float transform[16];
  std::vector<float> landmarks;    // 68 points, x and y
  std::vector<float> mesh;         // 357 vertices, x, y and z
  std::vector<float> expressions;  // not filled by this tracker
  std::vector<float> visibility;   // not filled by this tracker
};

enum ImageOrientation {
  ImageOrientation_0 = 0,
  ImageOrientation_90 = 1,
  ImageOrientation_180 = 2,
  ImageOrientation_270 = 3,
};

// Turns the luminance image `bytes` (width x height, rows `stride` bytes
// apart) upright: rotated clockwise by 90 degrees times `orientation`, then
// mirrored left to right when `mirror` is set. The result is tightly packed in
// `upright`, its size in `uprightWidth` and `uprightHeight`; `scratch` is a
// work buffer. Both vectors keep their memory from call to call.
void fix_image_orientation(const uint8_t* bytes, int width, int height, int stride,
                           ImageOrientation orientation, bool mirror, std::vector<uint8_t>& upright,
                           std::vector<uint8_t>& scratch, int& uprightWidth, int& uprightHeight);

struct rectangle_ {
  int x0, y0, x1, y1;
};

class face_tracker {
 public:
  face_tracker();
  ~face_tracker();
  face_tracker(const face_tracker&) = delete;
  face_tracker& operator=(const face_tracker&) = delete;

  // Loads the three model files. Throws std::runtime_error when one of them
  // cannot be read.
  void load_models(const std::string& detector, const std::string& landmarks,
                   const std::string& mesh);
  void use_68_model();
  void use_high_poly_model();
  void set_calibration(float focalX, float focalY, float centreX, float centreY);
  void use_random_sampling(bool on);

  // Tracks `faces` (the faces of the previous frame) into `image`; afterwards
  // `faces` holds at most `maxFaces` faces of this frame.
  void run(const uint8_t* image, int width, int height, int stride, std::vector<face>& faces,
           int maxFaces, float threshold);
  // The same for a still image.
  void run_static(const uint8_t* image, int width, int height, int stride, std::vector<face>& faces,
                  int maxFaces, float threshold);

 private:
  void runAny(bool still, const uint8_t* image, int width, int height, int stride,
              std::vector<face>& faces, int maxFaces, float threshold);
  bool modelsLoaded_ = false;
};

// Brightness of each face's region, averaged over time.
class temporal_average {
 public:
  temporal_average();
  ~temporal_average();
  void set_parameters(float weight, float minimumChange, int maximumSamples);
  void seed_random_engine(bool on);
  rectangle_ calculate_face_bounds(const face& f) const;
  void update(int faceIndex, const uint8_t* image, int stride, const rectangle_& bounds);
  // On the 0 to 255 scale; 0 for a face never updated.
  float get_average(int faceIndex) const;

 private:
  float weight_ = 1.0f;
  std::vector<float> averages_;
};

}  // namespace nvx
