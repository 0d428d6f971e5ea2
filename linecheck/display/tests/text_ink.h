// Geometry checks for drawn screens: where a line of ASCII text must leave
// ink, worked out from the font's own bitmaps and the position the screen is
// specified to draw it at, and where a colour actually lies in a frame.
#pragma once

#include <stdint.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/graphics.h"
#include "display/surface.h"
#include "expanded_font.h"

namespace inktest {

// A rectangle of pixels, edges included; empty when right < left.
struct box {
  int left = 0, top = 0, right = -1, bottom = -1;

  bool empty() const { return right < left; }
  void add(int x, int y) {
    if (empty()) {
      left = right = x;
      top = bottom = y;
      return;
    }
    if (x < left) left = x;
    if (x > right) right = x;
    if (y < top) top = y;
    if (y > bottom) bottom = y;
  }
  bool operator==(const box& o) const {
    return (empty() && o.empty()) ||
           (left == o.left && top == o.top && right == o.right && bottom == o.bottom);
  }
};

inline std::ostream& operator<<(std::ostream& os, const box& b) {
  if (b.empty()) return os << "(no ink)";
  return os << "x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom;
}

// The ink of printable ASCII text whose first cell starts at x and whose
// cells end above `bottom` (the text line's bottom edge): 18-pixel cells side
// by side, 35 pixels high.
inline box text_box(const std::string& text, int x, int bottom) {
  const std::vector<const unsigned char*>& glyphs = fonttest::glyph_bitmaps();
  box b;
  for (size_t i = 0; i < text.size(); i++) {
    const int g = (unsigned char)text[i] - 0x20;
    if (g < 0 || g >= GR_ASCII_GLYPHS) continue;
    for (int r = 0; r < GR_CELL_HEIGHT; r++) {
      for (int c = 0; c < GR_ASCII_WIDTH; c++) {
        if (glyphs[g][r * GR_ASCII_WIDTH + c] != 0)
          b.add(x + (int)i * GR_ASCII_WIDTH + c, bottom - GR_CELL_HEIGHT + r);
      }
    }
  }
  return b;
}

// Colour of a pixel as 0xRRGGBB.
inline uint32_t rgb_at(const gr_surface* s, int x, int y) {
  const uint8_t* p = s->data + (size_t)y * s->row_bytes + (size_t)x * 4;
  return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}

// The pixels of exactly colour `rgb` among columns x0..x1-1 of rows y0..y1-1.
inline box colour_box(const gr_surface* s, uint32_t rgb, int x0, int y0, int x1, int y1) {
  box b;
  for (int y = y0; y < y1; y++) {
    for (int x = x0; x < x1; x++) {
      if (rgb_at(s, x, y) == rgb) b.add(x, y);
    }
  }
  return b;
}

// Number of pixels of colour `rgb` in the same kind of range.
inline int colour_count(const gr_surface* s, uint32_t rgb, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y++) {
    for (int x = x0; x < x1; x++) n += rgb_at(s, x, y) == rgb;
  }
  return n;
}

}  // namespace inktest
