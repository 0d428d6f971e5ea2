// The format of a camera frame's luminance plane.
#pragma once

#include <cstdint>

namespace nuvex {
namespace fx {

struct ImageDescription {
  int32_t width = 0;        // pixels
  int32_t height = 0;       // pixels
  int32_t stride = 0;       // bytes per row of the Y plane
  int32_t rotation = 0;     // degrees, as the camera reports it
  float fieldOfView = 0.f;  // radians, vertical, of the upright image
  bool orientationFlag = false;
};

}  // namespace fx
}  // namespace nuvex
