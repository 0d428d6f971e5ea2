// Checks of a shown frame as the operator reads it: a text row against a
// clean rendering of the texts expected there (each in its colour on the
// screen background, nothing else), and the colours of an on-screen
// button's square. Text drawn over stale text, a half-cleared row or a
// button left from an earlier screen all fail these checks, where a record
// of the strings drawn would not.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/graphics.h"
#include "display/surface.h"
#include "expanded_font.h"

namespace frametest {

const uint32_t kBackground = 0x21101C;  // style 6: 33, 16, 28
const uint32_t kWhite = 0xFFFFFF;
const uint32_t kRed = 0xFF0000;
const uint32_t kGreen = 0x00FF00;
const uint32_t kBlue = 0x0000FF;
const uint32_t kYellow = 0xFFFF00;

// A copy of one shown frame, as 0xRRGGBB per pixel.
struct frame {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;

  frame() = default;
  explicit frame(const gr_surface* s) : width(s->width), height(s->height) {
    rgb.resize((size_t)width * height);
    for (int y = 0; y < height; y++) {
      const uint8_t* p = s->data + (size_t)y * s->row_bytes;
      for (int x = 0; x < width; x++, p += 4) {
        rgb[(size_t)y * width + x] = (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
      }
    }
  }
  bool empty() const { return rgb.empty(); }
  uint32_t at(int x, int y) const { return rgb[(size_t)y * width + x]; }
};

// One text expected on a row: from x = column * 18, in colour rgb.
struct text {
  int column;
  std::string chars;
  uint32_t rgb;
};

// Text row r of a test screen holds the glyph cells from y = 35 r - 1 (its
// text bottom edge is 35 (r - 1) + 69) for 35 rows; ui_clear_rows clears
// from y = 35 r. A row is checked from 35 r for 34 lines: the cells' top
// line lies in the row above (the title bar's last line, for row 2).
inline int row_top(int row) { return GR_CELL_HEIGHT * row - 1; }
const int kCheckedLines = GR_CELL_HEIGHT - 1;

// The band of text row `row` as it reads with only `texts` on it: each
// glyph's ink in its text's colour (glyph alpha is all or nothing), the
// rest background.
inline std::vector<uint32_t> clean_row(int width, const std::vector<text>& texts) {
  std::vector<uint32_t> band((size_t)width * GR_CELL_HEIGHT, kBackground);
  for (const text& t : texts) {
    int x = t.column * GR_ASCII_WIDTH;
    const char* p = t.chars.c_str();
    size_t rest = t.chars.size();
    while (rest > 0) {
      if ((unsigned char)*p < 0x20) {
        p++;
        rest--;
        continue;
      }
      uint32_t cp = 0;
      int used = utf8_decode(&cp, p, rest);
      if (used < 1) break;
      const int g = gr_glyph_index(cp);
      const int cell = g < GR_ASCII_GLYPHS ? GR_ASCII_WIDTH : GR_WIDE_WIDTH;
      const unsigned char* bitmap = fonttest::glyph_bitmaps()[g];
      for (int r = 0; r < GR_CELL_HEIGHT; r++) {
        for (int c = 0; c < cell; c++) {
          if (x + c >= 0 && x + c < width && bitmap[r * cell + c] != 0) {
            band[(size_t)r * width + x + c] = t.rgb;
          }
        }
      }
      x += cell;
      p += used;
      rest -= (size_t)used;
    }
  }
  return band;
}

inline std::string hex(uint32_t rgb) {
  char s[8];
  snprintf(s, sizeof(s), "%06X", rgb);
  return s;
}

// Whether text row `row` of the frame reads exactly `texts` (none: the row
// is blank), across the whole width.
inline ::testing::AssertionResult row_reads(const frame& f, int row,
                                            const std::vector<text>& texts) {
  if (f.empty()) return ::testing::AssertionFailure() << "no frame was shown";
  const std::vector<uint32_t> want = clean_row(f.width, texts);
  const int top = row_top(row);
  int wrong = 0;
  std::map<uint32_t, int> stray;  // colours found where they do not belong
  int first_x = -1, first_y = -1;
  for (int y = 1; y <= kCheckedLines; y++) {
    for (int x = 0; x < f.width; x++) {
      const uint32_t got = f.at(x, top + y);
      if (got == want[(size_t)y * f.width + x]) continue;
      if (wrong++ == 0) {
        first_x = x;
        first_y = top + y;
      }
      stray[got]++;
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  std::ostringstream why;
  why << "row " << row << " should read";
  if (texts.empty()) why << " nothing";
  for (const text& t : texts)
    why << " [col " << t.column << " #" << hex(t.rgb) << " \"" << t.chars << "\"]";
  why << "; " << wrong << " pixels differ, first at (" << first_x << ", " << first_y
      << "); colours found there:";
  for (const auto& [rgb, n] : stray) why << " #" << hex(rgb) << " x" << n;
  return ::testing::AssertionFailure() << why.str();
}

// Rows first..last (inclusive) are all blank.
inline ::testing::AssertionResult rows_blank(const frame& f, int first, int last) {
  for (int r = first; r <= last; r++) {
    ::testing::AssertionResult one = row_reads(f, r, {});
    if (!one) return one;
  }
  return ::testing::AssertionSuccess();
}

enum button { kPassButton, kNextButton, kFailButton };

// What a button square shows: its fill with a white label, or nothing but
// the background (a hidden or absent button).
enum button_look { kShown, kHidden };

// The square of a button on a w x h screen: pass bottom left, next in the
// middle, fail bottom right, each h/8 wide and high.
inline void square(int w, int h, button b, int* x0, int* x1) {
  *x0 = *x1 = 0;
  switch (b) {
    case kPassButton: *x0 = 0, *x1 = h / 8; break;
    case kNextButton: *x0 = w / 2 - h / 16, *x1 = w / 2 + h / 16; break;
    case kFailButton: *x0 = w - h / 8, *x1 = w; break;
  }
}

// Whether the button's square shows `look`: kShown is the square in `fill`
// with some white label ink and nothing else; kHidden is background only.
inline ::testing::AssertionResult button_shows(const frame& f, button b, button_look look,
                                               uint32_t fill = kBackground) {
  if (f.empty()) return ::testing::AssertionFailure() << "no frame was shown";
  int x0 = 0, x1 = 0;
  square(f.width, f.height, b, &x0, &x1);
  std::map<uint32_t, int> colours;
  for (int y = f.height - f.height / 8; y < f.height; y++) {
    for (int x = x0; x < x1; x++) colours[f.at(x, y)]++;
  }
  bool ok;
  if (look == kHidden) {
    ok = colours.size() == 1 && colours.count(kBackground);
  } else {
    ok = colours.size() == 2 && colours.count(fill) && colours.count(kWhite) &&
         colours[fill] > colours[kWhite];
  }
  if (ok) return ::testing::AssertionSuccess();
  std::ostringstream why;
  why << "button " << (int)b << " should be "
      << (look == kHidden ? "background only" : "#" + hex(fill) + " with a white label")
      << "; it has:";
  for (const auto& [rgb, n] : colours) why << " #" << hex(rgb) << " x" << n;
  return ::testing::AssertionFailure() << why.str();
}

// Whether the button band (the bottom h/8 rows) is background outside the
// three squares: no label spills out of its button.
inline ::testing::AssertionResult band_outside_buttons_blank(const frame& f) {
  if (f.empty()) return ::testing::AssertionFailure() << "no frame was shown";
  int ranges[3][2];
  for (int b = 0; b < 3; b++) square(f.width, f.height, (button)b, &ranges[b][0], &ranges[b][1]);
  int wrong = 0, first_x = -1, first_y = -1;
  for (int y = f.height - f.height / 8; y < f.height; y++) {
    for (int x = 0; x < f.width; x++) {
      bool inside = false;
      for (auto& r : ranges) inside = inside || (x >= r[0] && x < r[1]);
      if (inside || f.at(x, y) == kBackground) continue;
      if (wrong++ == 0) first_x = x, first_y = y;
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << wrong << " pixels of the button band lie outside the "
         << "buttons, first at (" << first_x << ", " << first_y << ")";
}

}  // namespace frametest
