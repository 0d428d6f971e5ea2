// Draw surfaces and display backends: what the graphics core draws into and
// the object that gives it buffers and shows them.
//
// A backend is a record of four operations, called by the graphics core only:
// init once, and exit only after a failed init, both before the core draws
// with the backend; then flip after every frame and blank to switch the panel
// off and on, under the core's graphics lock.
#pragma once

#include <stdint.h>

#include <atomic>

struct gr_surface {
  int width;        // pixels
  int height;       // pixels
  int row_bytes;    // bytes from one row to the next (>= width * pixel_bytes)
  int pixel_bytes;  // 4 for every surface that is drawn on
  uint8_t* data;    // first pixel; byte 0 red, 1 green, 2 blue, 3 untouched
};

struct gr_backend {
  // Returns the first draw surface, or NULL when the display cannot be used.
  gr_surface* (*init)(gr_backend* backend);
  // Shows the frame just drawn and returns the surface to draw next.
  gr_surface* (*flip)(gr_backend* backend);
  void (*blank)(gr_backend* backend, bool blank);
  void (*exit)(gr_backend* backend);
};

// The no-copy flag of the graphics core (gr_set_flip_nocopy): while it is
// set, a flip shows the draw buffer and drawing goes on in that same buffer.
// The backends read it on every flip; it may be set from any thread.
inline std::atomic<int> gr_flip_nocopy_flag{0};

inline bool gr_flip_nocopy() { return gr_flip_nocopy_flag.load() != 0; }
