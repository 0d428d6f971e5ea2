// Draw surfaces and display backends as the program hands them to a vendor
// library that draws on the screen itself (the camera HAL's live preview,
// vendor/eng_camera.h): the library and the program must agree on this
// layout. The program's graphics core says when it calls a backend's
// operations.
#pragma once

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

struct gr_surface {
  int width;        // pixels
  int height;       // pixels
  int row_bytes;    // bytes from one row to the next (>= width * pixel_bytes)
  int pixel_bytes;  // 4 for every surface that is drawn on
  uint8_t* data;    // first pixel; byte 0 red, 1 green, 2 blue, 3 untouched
};

struct gr_backend {
  // Returns the first draw surface, or NULL when the display cannot be used.
  struct gr_surface* (*init)(struct gr_backend* backend);
  // Shows the frame just drawn and returns the surface to draw next.
  struct gr_surface* (*flip)(struct gr_backend* backend);
  void (*blank)(struct gr_backend* backend, bool blank);
  void (*exit)(struct gr_backend* backend);
};

#ifdef __cplusplus
}
#endif
