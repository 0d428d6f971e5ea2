// The built-in font as the tests read it: every glyph expanded once, for
// checks that work out from the font's own bitmaps where text must leave ink.
#pragma once

#include <stddef.h>

#include <vector>

#include "display/font.h"
#include "display/graphics.h"

namespace fonttest {

// Bitmap of each glyph, by glyph index: one byte a pixel, row by row, the
// ASCII glyphs first and side by side in one block.
inline const std::vector<const unsigned char*>& glyph_bitmaps() {
  static std::vector<unsigned char> block(GR_FONT_PIXELS);
  static const std::vector<const unsigned char*> all = [] {
    std::vector<unsigned char*> bitmaps(GR_GLYPH_COUNT);
    size_t offset = 0;
    for (int i = 0; i < GR_GLYPH_COUNT; i++) {
      bitmaps[i] = block.data() + offset;
      offset +=
          i < GR_ASCII_GLYPHS ? GR_ASCII_WIDTH * GR_CELL_HEIGHT : GR_WIDE_WIDTH * GR_CELL_HEIGHT;
    }
    gr_font_expand(g_glyph_font.stream, GR_GLYPH_COUNT, GR_ASCII_GLYPHS, GR_ASCII_WIDTH,
                   GR_CELL_HEIGHT, GR_WIDE_WIDTH, GR_CELL_HEIGHT, bitmaps.data());
    return std::vector<const unsigned char*>(bitmaps.begin(), bitmaps.end());
  }();
  return all;
}

}  // namespace fonttest
