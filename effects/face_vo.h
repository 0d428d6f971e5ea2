// The face record handed to the engine for each tracked face.
#pragma once

#include <cstdint>

namespace nuvex {
namespace tracking {

struct FaceVO {
  FaceVO() {
    for (int i = 0; i < 16; ++i) transform[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  }
  float transform[16];            // 4x4 pose, in the tracker's order
  float landmarks[136] = {};      // 68 points, x and y
  float meshVertices[1071] = {};  // 357 vertices, x, y and z
  float reserved = 0.0f;
  float brightness = 0.5f;  // 0 to 1
  int64_t timestamp = 0;    // nanoseconds since the epoch, system clock
};

}  // namespace tracking
}  // namespace nuvex
