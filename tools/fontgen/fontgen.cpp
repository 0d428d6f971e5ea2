// fontgen: rasterises an outline font into linecheck's built-in glyph font.
//
// The glyph set is fixed: the 95 printable ASCII characters in 18x35 cells,
// then the 7445 assigned characters of GB2312 in row/cell order in 29x35
// cells. GB2312 positions are mapped to Unicode with iconv, so no code table
// is carried here. Each glyph is rendered with FreeType, thresholded to one
// bit and appended to one run-length stream (bit 7 ink, bits 0-6 run length,
// a zero byte ends it). The output is a C++ fragment included by
// linecheck/display/font.cpp.
//
//   fontgen FONT_FILE OUTPUT_FILE
#include <ft2build.h>
#include FT_FREETYPE_H

#include <errno.h>
#include <iconv.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

constexpr int kCellHeight = 35;
constexpr int kAsciiWidth = 18;
constexpr int kWideWidth = 29;
constexpr int kAsciiCount = 95;
constexpr int kWideCount = 7445;
// Pixel size of the em square; chosen so a CJK ideograph fills most of its
// 29-pixel cell and Latin capitals stay inside 18 pixels.
constexpr int kPixelSize = 27;
// Coverage at or above this counts as ink.
constexpr int kInkThreshold = 96;
// Blank columns kept on each side of every glyph's ink.
constexpr int kSideMargin = 1;

// Glyphs that had to be squeezed to keep their side margins (reported).
int g_squeezed = 0;

// Unicode code points of GB2312 rows 0xA1-0xF7, cells 0xA1-0xFE, in code
// order, with unassigned positions left out.
int gb2312_code_points(std::vector<uint32_t>* out) {
  iconv_t cd = iconv_open("UTF-32LE", "GB2312");
  if (cd == (iconv_t)-1) {
    fprintf(stderr, "fontgen: iconv GB2312: %s\n", strerror(errno));
    return -1;
  }
  for (int row = 0xA1; row <= 0xF7; row++) {
    for (int cell = 0xA1; cell <= 0xFE; cell++) {
      char in[2] = {(char)row, (char)cell};
      unsigned char outbuf[8];
      char* inp = in;
      char* outp = (char*)outbuf;
      size_t inleft = 2, outleft = sizeof(outbuf);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &inp, &inleft, &outp, &outleft) == (size_t)-1 || inleft != 0 ||
          sizeof(outbuf) - outleft != 4) {
        continue;
      }
      uint32_t cp = outbuf[0] | outbuf[1] << 8 | outbuf[2] << 16 | (uint32_t)outbuf[3] << 24;
      out->push_back(cp);
    }
  }
  iconv_close(cd);
  return 0;
}

// Appends one-bit pixels to a run-length stream.
struct rle_writer {
  std::vector<uint8_t> bytes;
  int ink = 0;
  int run = 0;
  uint64_t pixels = 0;

  void flush() {
    if (run > 0) bytes.push_back((uint8_t)((ink ? 0x80 : 0) | run));
    run = 0;
  }
  void put(int pixel_ink) {
    pixels++;
    if (run > 0 && (pixel_ink != ink || run == 127)) flush();
    ink = pixel_ink;
    run++;
  }
  void finish() {
    flush();
    bytes.push_back(0);
  }
};

// One rendering of a glyph: the thresholded ink of FreeType's bitmap and
// where the bitmap sits against the pen position and the baseline.
struct rendered_glyph {
  int width = 0, rows = 0;
  int bitmap_left = 0, bitmap_top = 0, advance = 0;
  int ink_left = 0, ink_right = -1;  // ink column range; empty when right < left
  std::vector<uint8_t> ink;          // width x rows, 1 for ink
};

// Renders glyph `index` squeezed horizontally by `x_scale` (1: as designed).
bool render_scaled(FT_Face face, FT_UInt index, double x_scale, rendered_glyph* out) {
  FT_Matrix squeeze = {(FT_Fixed)(x_scale * 0x10000), 0, 0, 0x10000};
  FT_Set_Transform(face, &squeeze, nullptr);
  bool ok = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
  FT_Set_Transform(face, nullptr, nullptr);
  if (!ok) return false;
  FT_GlyphSlot g = face->glyph;
  const FT_Bitmap& bm = g->bitmap;
  out->width = (int)bm.width;
  out->rows = (int)bm.rows;
  out->bitmap_left = g->bitmap_left;
  out->bitmap_top = g->bitmap_top;
  out->advance = (int)(g->advance.x >> 6);
  out->ink.assign((size_t)out->width * out->rows, 0);
  out->ink_left = out->width;
  out->ink_right = -1;
  for (int r = 0; r < out->rows; r++) {
    for (int c = 0; c < out->width; c++) {
      if (bm.buffer[(size_t)r * bm.pitch + c] < kInkThreshold) continue;
      out->ink[(size_t)r * out->width + c] = 1;
      if (c < out->ink_left) out->ink_left = c;
      if (c > out->ink_right) out->ink_right = c;
    }
  }
  return true;
}

// Renders one code point centred in a cell of the given width; the baseline
// sits where the face's ascender and descender are centred vertically. The
// first and last column of every cell stay blank, so that neighbouring
// glyphs never touch ("MM" must not read as one block): a glyph whose ink is
// wider than the rest of the cell is squeezed horizontally until it fits.
int render_glyph(FT_Face face, uint32_t cp, int cell_width, int baseline,
                 std::vector<uint8_t>* cell) {
  cell->assign((size_t)cell_width * kCellHeight, 0);
  if (cp == 0x20 || cp == 0x3000) return 0;
  FT_UInt index = FT_Get_Char_Index(face, cp);
  if (index == 0) return 1;
  const int room = cell_width - 2 * kSideMargin;
  rendered_glyph g;
  double x_scale = 1.0;
  if (!render_scaled(face, index, x_scale, &g)) return 1;
  for (int attempt = 0; g.ink_right - g.ink_left + 1 > room; attempt++) {
    if (attempt == 16) {
      fprintf(stderr, "fontgen: U+%04X does not fit its cell\n", cp);
      return 1;
    }
    // Rasterising can round the squeezed ink one column wider: each further
    // attempt squeezes a little more.
    x_scale *= (double)room / (g.ink_right - g.ink_left + 1) * (attempt == 0 ? 1.0 : 0.97);
    if (!render_scaled(face, index, x_scale, &g)) return 1;
  }
  if (x_scale != 1.0) g_squeezed++;
  if (g.ink_right < g.ink_left) return 0;  // no ink at all
  const int ink_width = g.ink_right - g.ink_left + 1;
  // Where the advance box, centred in the cell, puts the ink; then kept off
  // the cell's edge columns.
  int ink_x = (cell_width - g.advance) / 2 + g.bitmap_left + g.ink_left;
  if (ink_x + ink_width > cell_width - kSideMargin) ink_x = cell_width - kSideMargin - ink_width;
  if (ink_x < kSideMargin) ink_x = kSideMargin;
  int top = baseline - g.bitmap_top;
  if (top + g.rows > kCellHeight) top = kCellHeight - g.rows;
  if (top < 0) top = 0;
  for (int r = 0; r < g.rows; r++) {
    int y = top + r;
    if (y >= kCellHeight) break;
    for (int c = g.ink_left; c <= g.ink_right; c++) {
      if (g.ink[(size_t)r * g.width + c])
        (*cell)[(size_t)y * cell_width + ink_x + c - g.ink_left] = 1;
    }
  }
  return 0;
}

int write_output(const char* path, const std::vector<uint32_t>& cps, const rle_writer& rle,
                 const char* font_name) {
  FILE* f = fopen(path, "w");
  if (!f) {
    fprintf(stderr, "fontgen: %s: %s\n", path, strerror(errno));
    return -1;
  }
  fprintf(f, "// Generated by tools/fontgen from %s; do not edit.\n", font_name);
  if (strncmp(font_name, "WenQuanYi Micro Hei", 19) == 0) {
    fprintf(f,
            "// Glyphs rendered from WenQuanYi Micro Hei (Debian fonts-wqy-microhei),\n"
            "// (c) 2008-2009 The WenQuanYi Project Board of Trustees and contributors,\n"
            "// based on Droid Sans Fallback (c) 2006-2008 Google; licensed under\n"
            "// Apache-2.0 or GPL-3+ with the font embedding exception.\n");
  }
  fprintf(f, "// %zu glyphs, %llu pixels, %zu stream bytes.\n\n", cps.size(),
          (unsigned long long)rle.pixels, rle.bytes.size());
  fprintf(f, "static const uint32_t glyph_code_points[%zu] = {\n", cps.size());
  for (size_t i = 0; i < cps.size(); i++) {
    fprintf(f, "%s0x%04x,%s", i % 10 == 0 ? "  " : "", cps[i], i % 10 == 9 ? "\n" : " ");
  }
  fprintf(f, "\n};\n\n");
  // Octal escapes are always three digits, so a following digit is never
  // taken into the escape.
  fprintf(f, "static const unsigned char glyph_stream[%zu] =\n", rle.bytes.size());
  size_t col = 0;
  fputs("\"", f);
  for (size_t i = 0; i + 1 < rle.bytes.size(); i++) {
    uint8_t b = rle.bytes[i];
    if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\' && b != '?') {
      fputc(b, f);
      col++;
    } else {
      fprintf(f, "\\%03o", b);
      col += 4;
    }
    if (col >= 96) {
      fputs("\"\n\"", f);
      col = 0;
    }
  }
  // The terminating zero byte is the literal's own NUL.
  fputs("\";\n", f);
  if (fclose(f) != 0) {
    fprintf(stderr, "fontgen: %s: %s\n", path, strerror(errno));
    return -1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: fontgen FONT_FILE OUTPUT_FILE\n");
    return 2;
  }
  std::vector<uint32_t> cps;
  for (uint32_t c = 0x20; c <= 0x7e; c++) cps.push_back(c);
  if (gb2312_code_points(&cps) != 0) return 1;
  if (cps.size() != kAsciiCount + kWideCount) {
    fprintf(stderr, "fontgen: GB2312 gave %zu glyphs, expected %d\n", cps.size() - kAsciiCount,
            kWideCount);
    return 1;
  }

  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, argv[1], 0, &face) != 0) {
    fprintf(stderr, "fontgen: cannot load %s\n", argv[1]);
    return 1;
  }
  if (FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
    fprintf(stderr, "fontgen: cannot set size %d\n", kPixelSize);
    return 1;
  }
  int ascender = (int)(face->size->metrics.ascender >> 6);
  int descender = (int)(face->size->metrics.descender >> 6);
  int baseline = (kCellHeight - (ascender - descender)) / 2 + ascender;

  rle_writer rle;
  std::vector<uint8_t> cell;
  int missing = 0;
  for (size_t i = 0; i < cps.size(); i++) {
    int width = i < (size_t)kAsciiCount ? kAsciiWidth : kWideWidth;
    missing += render_glyph(face, cps[i], width, baseline, &cell);
    for (uint8_t px : cell) rle.put(px);
  }
  rle.finish();
  const uint64_t expected = (uint64_t)kAsciiCount * kAsciiWidth * kCellHeight +
                            (uint64_t)kWideCount * kWideWidth * kCellHeight;
  if (rle.pixels != expected) {
    fprintf(stderr, "fontgen: %llu pixels, expected %llu\n", (unsigned long long)rle.pixels,
            (unsigned long long)expected);
    return 1;
  }
  std::string name = std::string(face->family_name ? face->family_name : "?") + " " +
                     (face->style_name ? face->style_name : "");
  fprintf(stderr, "fontgen: %s, %d glyphs without an outline, %d squeezed, %zu stream bytes\n",
          name.c_str(), missing, g_squeezed, rle.bytes.size());
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return write_output(argv[2], cps, rle, name.c_str()) == 0 ? 0 : 1;
}
