// A display in memory for tests and benchmarks: surfaces with guard bytes around them and
// a backend over one or two of them.
#pragma once

#include <stdint.h>
#include <string.h>

#include <vector>

#include "display/surface.h"

namespace memtest {

// A surface inside a larger buffer whose guard bytes must stay untouched.
struct guarded_surface {
  static constexpr int kGuard = 4096;
  static constexpr uint8_t kCanary = 0xA5;
  std::vector<uint8_t> bytes;
  gr_surface surface;

  guarded_surface(int w, int h, int row_bytes = 0) {
    if (row_bytes == 0) row_bytes = w * 4;
    bytes.assign((size_t)row_bytes * h + 2 * kGuard, kCanary);
    memset(bytes.data() + kGuard, 0, (size_t)row_bytes * h);
    surface = {w, h, row_bytes, 4, bytes.data() + kGuard};
  }
  uint8_t* px(int x, int y) { return surface.data + (size_t)y * surface.row_bytes + x * 4; }
  bool guards_intact() const {
    size_t body = (size_t)surface.row_bytes * surface.height;
    for (int i = 0; i < kGuard; i++) {
      if (bytes[i] != kCanary || bytes[kGuard + body + i] != kCanary) return false;
    }
    return true;
  }
  std::vector<uint8_t> pixels() const {
    return std::vector<uint8_t>(surface.data,
                                surface.data + (size_t)surface.row_bytes * surface.height);
  }
};

// A backend over one or two guarded surfaces: flip alternates between two
// buffers unless no-copy is set, and hands back the same one when single.
struct memory_backend {
  gr_backend ops;
  guarded_surface a, b;
  int buffers;
  int current = 0;
  int flips = 0;

  memory_backend(int w, int h, int buffer_count = 2, int row_bytes = 0)
      : a(w, h, row_bytes), b(w, h, row_bytes), buffers(buffer_count) {
    ops.init = [](gr_backend* be) { return &self(be)->a.surface; };
    ops.flip = [](gr_backend* be) {
      memory_backend* m = self(be);
      m->flips++;
      if (m->buffers == 2 && !gr_flip_nocopy()) m->current ^= 1;
      return m->current ? &m->b.surface : &m->a.surface;
    };
    ops.blank = [](gr_backend*, bool) {};
    ops.exit = [](gr_backend*) {};
  }
  static memory_backend* self(gr_backend* be) { return reinterpret_cast<memory_backend*>(be); }
  gr_backend* backend() { return &ops; }
};

}  // namespace memtest
