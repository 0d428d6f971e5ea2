// A camera HAL library for tests and the simulated phone. It appends every
// entry point call to a call log and draws a still "preview" into the draw
// surface it is given: colour bars with, in the middle, a square in the
// camera's colour (back red, front green, back aux blue, front aux yellow)
// and one white mark per camera id plus one.
//
// Built three times: with every entry point, without init
// (FAKE_CAMERA_NO_INIT), and with an init that fails unless scripted
// otherwise (FAKE_CAMERA_INIT_FAILS).
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "vendor/draw_surface.h"
#include "vendor/eng_camera.h"

namespace {

#ifdef FAKE_CAMERA_INIT_FAILS
int init_result = -1;
#else
int init_result = 0;
#endif
char calls[1024];

void record(const char* fmt, int arg, bool with_arg) {
  size_t used = strlen(calls);
  char call[64];
  if (with_arg) {
    snprintf(call, sizeof(call), fmt, arg);
  } else {
    snprintf(call, sizeof(call), "%s", fmt);
  }
  snprintf(calls + used, sizeof(calls) - used, "%s%s", used > 0 ? " " : "", call);
}

void fill(gr_surface* s, int x0, int y0, int w, int h, uint32_t rgb) {
  for (int y = y0; y < y0 + h && y < s->height; y++) {
    for (int x = x0; x < x0 + w && x < s->width; x++) {
      uint8_t* p = s->data + (size_t)y * s->row_bytes + (size_t)x * s->pixel_bytes;
      p[0] = (uint8_t)(rgb >> 16);
      p[1] = (uint8_t)(rgb >> 8);
      p[2] = (uint8_t)rgb;
    }
  }
}

[[maybe_unused]] void draw_preview(gr_surface* s, int id) {
  static const uint32_t bars[] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000,
                                  0xC000C0, 0xC00000, 0x0000C0, 0x101010};
  static const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
  const int n = (int)(sizeof(bars) / sizeof(bars[0]));
  for (int i = 0; i < n; i++) fill(s, s->width * i / n, 0, s->width / n + 1, s->height, bars[i]);
  int side = s->width / 3;
  int x0 = (s->width - side) / 2, y0 = (s->height - side) / 2;
  fill(s, x0, y0, side, side, colours[id & 3]);
  int mark = side / 10;
  for (int i = 0; i <= id && i < 8; i++)
    fill(s, x0 + mark + i * 2 * mark, y0 + mark, mark, mark, 0xFFFFFF);
}

}  // namespace

extern "C" {

// Test controls, found with dlsym on the same handle.
void fake_camera_set_init_result(int result) { init_result = result; }
const char* fake_camera_calls(void) { return calls; }
void fake_camera_reset(void) { calls[0] = '\0'; }

#ifndef FAKE_CAMERA_NO_INIT
int eng_tst_camera_init(int camera_id, struct gr_backend* backend, struct gr_surface* surface) {
  record(backend != nullptr && surface != nullptr ? "init(%d)" : "init(%d,null)", camera_id, true);
  if (surface != nullptr && surface->data != nullptr && surface->pixel_bytes == 4) {
    draw_preview(surface, camera_id);
  }
  return init_result;
}
#endif

void eng_tst_camera_deinit(void) { record("deinit", 0, false); }
void eng_camera_capture(int arg) { record("capture(%d)", arg, true); }
void eng_test_camera_close(void) { record("close", 0, false); }

}  // extern "C"
