// Graphics core: UTF-8 decoding, text layout, drawing arithmetic, flips and
// the glyph font.
#include "display/font.h"
#include "display/graphics.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "display/tests/memory_display.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"

namespace {

using memtest::guarded_surface;
using memtest::memory_backend;

struct Graphics : ::testing::Test {
  void use(memory_backend& m) {
    gr_set_flip_nocopy(0);
    ASSERT_EQ(gr_init_backend(m.backend()), 0);
    gr_color(0, 0, 0, 255);
    gr_clear();
  }
};

TEST(Utf8Decode, DecodesTheTableDrivenForms) {
  struct {
    std::string text;
    int result;
    uint32_t code_point;
  } cases[] = {
      {"A", 1, 0x41},
      {"\xC3\xA9", 2, 0xE9},
      {"\xE3\x80\x80", 3, 0x3000},
      {"\xED\xA0\x80", 3, 0xD800},  // surrogates are not rejected
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF8\x88\x80\x80\x80", 5, 0x200000},
      {"\xFC\x84\x80\x80\x80\x80", 6, 0x4000000},
      {"\xC0\x80", -2, 0},      // over-long NUL
      {"\xE0\x80\xAF", -3, 0},  // over-long '/'
      {"\xE3\x80", 0, 0},       // cut inside the sequence
      {"\x80", 0, 0},           // a lone continuation byte at the end
      {"\xE3\x41\x80", -1, 0},  // bad byte at index 1
      {"\xE3\x80\x41", -2, 0},  // bad byte at index 2
      {"\xFE\x80\x80\x80\x80\x80\x80", -6, 0},
      {"\xFF\x80\x80\x80\x80\x80\x80", -6, 0},
  };
  for (const auto& c : cases) {
    uint32_t cp = 0;
    EXPECT_EQ(utf8_decode(&cp, c.text.data(), c.text.size()), c.result) << c.text;
    if (c.result > 0) {
      EXPECT_EQ(cp, c.code_point) << c.text;
    }
  }
  uint32_t cp = 0;
  // The given length bounds the sequence even when more bytes follow.
  EXPECT_EQ(utf8_decode(&cp, "\xE3\x80\x80", 2), 0);
}

TEST_F(Graphics, TextLayoutMatchesGlyphsDrawnOneByOne) {
  struct piece {
    int x;
    const char* text;
  };
  struct {
    const char* text;
    std::vector<piece> expected;
  } cases[] = {
      {"A\tB", {{0, "A"}, {18, "B"}}},  // control bytes take no room
      {"A\nB\n", {{0, "A"}, {18, "B"}}},
      {"AB\xE3\x80", {{0, "AB"}}},  // a cut sequence ends the text
      {"A\xFF"
       "B",
       {{0, "A"}}},  // so does an invalid one
      // U+00E4 is in neither set: an 18-pixel blank. (U+00E9 is a GB2312
      // pinyin letter and has a glyph.)
      {"A\xC3\xA4"
       "B",
       {{0, "A"}, {36, "B"}}},
      {"\xE3\x80\x80"
       "A",
       {{29, "A"}}},  // U+3000 advances 29 pixels
      {"\xE4\xB8\xAD"
       "A",
       {{0, "\xE4\xB8\xAD"}, {29, "A"}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    memory_backend actual(120, 40, 1), expected(120, 40, 1);
    use(expected);
    gr_color(255, 255, 255, 255);
    for (const piece& p : c.expected) gr_text(p.x, 35, p.text);
    use(actual);
    gr_color(255, 255, 255, 255);
    gr_text(0, 35, c.text);
    EXPECT_EQ(actual.a.pixels(), expected.a.pixels()) << c.text;
  }
}

TEST_F(Graphics, TextCellsStartTheCellHeightAboveY) {
  memory_backend m(40, 120, 1);
  use(m);
  gr_color(255, 255, 255, 255);
  gr_text(0, 100, "|");
  int first = -1, last = -1;
  for (int y = 0; y < 120; y++) {
    for (int x = 0; x < 40; x++) {
      if (m.a.px(x, y)[0] != 0) {
        if (first < 0) first = y;
        last = y;
      }
    }
  }
  ASSERT_GE(first, 0) << "'|' has ink";
  EXPECT_GE(first, 65);
  EXPECT_LT(last, 100);
}

TEST_F(Graphics, TextIsClippedToTheSurface) {
  memory_backend m(50, 30, 1);
  use(m);
  gr_color(255, 255, 255, 255);
  const char* wide = "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD";  // three ideographs
  gr_text(-20, 10, wide);  // cells start above and left of the surface
  gr_text(40, 60, wide);   // past the right and bottom edges
  gr_text(30, 25, "WWWW");
  EXPECT_TRUE(m.a.guards_intact());
}

TEST_F(Graphics, FillAndPointBlendByAlpha) {
  struct {
    int alpha;
    uint8_t expected[3];
  } cases[] = {
      {255, {200, 100, 0}},
      {128,
       {(200 * 128 + 10 * 127) / 255, (100 * 128 + 20 * 127) / 255, (0 * 128 + 30 * 127) / 255}},
      {1, {(200 * 1 + 10 * 254) / 255, (100 * 1 + 20 * 254) / 255, (30 * 254) / 255}},
      {0, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    memory_backend m(4, 4, 1);
    use(m);
    for (int y = 0; y < 4; y++) {
      for (int x = 0; x < 4; x++) {
        uint8_t* p = m.a.px(x, y);
        p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 77;
      }
    }
    gr_color(200, 100, 0, c.alpha);
    gr_fill(0, 0, 1, 1);
    gr_point(2, 2);
    for (const uint8_t* p : {m.a.px(0, 0), m.a.px(2, 2)}) {
      EXPECT_EQ(p[0], c.expected[0]) << "alpha " << c.alpha;
      EXPECT_EQ(p[1], c.expected[1]) << "alpha " << c.alpha;
      EXPECT_EQ(p[2], c.expected[2]) << "alpha " << c.alpha;
      EXPECT_EQ(p[3], 77) << "byte 3 is never drawn";
    }
    EXPECT_EQ(m.a.px(1, 1)[0], 10) << "outside the fill";
  }
}

TEST_F(Graphics, GlyphBlendUsesTheGlyphAlphaTimesTheColourAlpha) {
  const unsigned char glyph[4] = {0, 255, 128, 51};
  struct {
    int colour_alpha;
    uint8_t expected[4];  // byte 0 of each destination pixel (old value 100)
  } cases[] = {
      {255, {100, 250, (100 * 127 + 250 * 128) / 255, (100 * 204 + 250 * 51) / 255}},
      {128,
       {100, (100 * 127 + 250 * 128) / 255, (100 * (255 - 64) + 250 * 64) / 255,
        (100 * (255 - 25) + 250 * 25) / 255}},
  };
  for (const auto& c : cases) {
    memory_backend m(2, 2, 1);
    use(m);
    for (int i = 0; i < 4; i++) m.a.px(i % 2, i / 2)[0] = 100;
    gr_color(250, 0, 0, c.colour_alpha);
    gr_glyph_blend(glyph, 2, m.a.surface.data, m.a.surface.row_bytes, 2, 2);
    for (int i = 0; i < 4; i++) EXPECT_EQ(m.a.px(i % 2, i / 2)[0], c.expected[i]) << i;
  }
}

TEST_F(Graphics, FillDropsRectanglesThatLeaveTheSurface) {
  struct {
    int x1, y1, x2, y2, alpha;
    int inked;  // pixels set
  } cases[] = {
      {0, 0, 8, 4, 255, 32},  // x2 equal to the width fills to the edge
      {0, 0, 9, 4, 255, 0},   // one past the edge: nothing at all
      {2, 1, 4, 3, 255, 4},  {-1, 0, 2, 2, 255, 0},
      {0, 0, 8, 5, 255, 0},  {0, 0, 8, 4, 0, 0},  // alpha 0 leaves the screen untouched
  };
  for (const auto& c : cases) {
    memory_backend m(8, 4, 1);
    use(m);
    gr_color(255, 0, 0, c.alpha);
    gr_fill(c.x1, c.y1, c.x2, c.y2);
    int inked = 0;
    for (int y = 0; y < 4; y++)
      for (int x = 0; x < 8; x++) inked += m.a.px(x, y)[0] != 0;
    EXPECT_EQ(inked, c.inked) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST_F(Graphics, PointsOffTheSurfaceAreDropped) {
  memory_backend m(4, 4, 1);
  use(m);
  gr_color(255, 255, 255, 255);
  for (int v : {-1, 4, -100000, 100000}) {
    gr_point(v, 0);
    gr_point(0, v);
  }
  EXPECT_TRUE(m.a.guards_intact());
  EXPECT_EQ(m.a.pixels(), std::vector<uint8_t>(64, 0));
}

TEST_F(Graphics, ClearFillsGreysBytewiseAndColoursPerPixel) {
  // Rows padded by 8 bytes: only a grey clear writes the padding and byte 3.
  memory_backend m(2, 2, 1, 16);
  use(m);
  memset(m.a.surface.data, 7, 32);
  gr_color(40, 40, 40, 0);  // alpha is ignored
  gr_clear();
  EXPECT_EQ(m.a.pixels(), std::vector<uint8_t>(32, 40));

  memset(m.a.surface.data, 7, 32);
  gr_color(1, 2, 3, 0);
  gr_clear();
  const uint8_t row[16] = {1, 2, 3, 7, 1, 2, 3, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_EQ(memcmp(m.a.px(0, 0), row, 16), 0);
  EXPECT_EQ(memcmp(m.a.px(0, 1), row, 16), 0);
}

TEST_F(Graphics, BlitCopiesOnlyRectanglesInsideBothSurfaces) {
  guarded_surface source(4, 4);
  for (int i = 0; i < 64; i++) source.surface.data[i] = (uint8_t)(i + 1);
  struct {
    int sx, sy, w, h, dx, dy;
    bool copies;
  } cases[] = {
      {1, 1, 2, 2, 0, 0, true},    {0, 0, 4, 4, 4, 4, true},
      {0, 0, 0, 2, 0, 0, false},                               // empty width
      {0, 0, -10, 2, 5, 0, false},                             // negative width
      {0, 0, 2, 0, 0, 0, false},   {3, 0, 2, 2, 0, 0, false},  // source rectangle leaves the source
      {0, 3, 2, 2, 0, 0, false},   {-1, 0, 2, 2, 0, 0, false},
      {0, 0, 4, 4, 5, 5, false},  // leaves the destination
  };
  for (const auto& c : cases) {
    memory_backend m(8, 8, 1);
    use(m);
    gr_blit(&source.surface, c.sx, c.sy, c.w, c.h, c.dx, c.dy);
    bool changed = m.a.pixels() != std::vector<uint8_t>(8 * 8 * 4, 0);
    EXPECT_EQ(changed, c.copies) << c.sx << "," << c.sy << " " << c.w << "x" << c.h;
    if (c.copies) {
      EXPECT_EQ(memcmp(m.a.px(c.dx, c.dy), source.surface.data + c.sy * 16 + c.sx * 4, c.w * 4), 0);
    }
    EXPECT_TRUE(m.a.guards_intact());
  }
  EXPECT_TRUE(source.guards_intact());
}

TEST_F(Graphics, BlitOfAnotherPixelFormatPrintsAndDrawsNothing) {
  memory_backend m(4, 4, 1);
  use(m);
  guarded_surface source(4, 4);
  source.surface.pixel_bytes = 2;
  memset(source.surface.data, 0xFF, 64);
  testing::internal::CaptureStdout();
  gr_blit(&source.surface, 0, 0, 2, 2, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "gr_blit: source has wrong format\n");
  EXPECT_EQ(m.a.pixels(), std::vector<uint8_t>(64, 0));
}

TEST_F(Graphics, FlipCarriesTheShownFrameIncludingRowPadding) {
  memory_backend m(3, 3, 2, 16);
  use(m);
  for (int i = 0; i < 48; i++) m.a.surface.data[i] = (uint8_t)(i + 1);
  gr_flip();
  EXPECT_EQ(gr_get_draw_surface(), &m.b.surface);
  EXPECT_EQ(m.b.pixels(), m.a.pixels());
  EXPECT_TRUE(m.b.guards_intact());
}

TEST_F(Graphics, FlipWithoutCopyKeepsDrawingInTheShownBuffer) {
  memory_backend m(4, 4, 2);
  use(m);
  gr_set_flip_nocopy(1);
  gr_color(255, 255, 255, 255);
  gr_point(1, 1);
  gr_flip();
  gr_point(2, 2);
  gr_flip();
  gr_set_flip_nocopy(0);
  EXPECT_EQ(gr_get_draw_surface(), &m.a.surface);
  EXPECT_EQ(m.a.px(1, 1)[0], 255);
  EXPECT_EQ(m.a.px(2, 2)[0], 255);
  EXPECT_EQ(m.b.pixels(), std::vector<uint8_t>(64, 0)) << "nothing copied";
  EXPECT_EQ(m.flips, 2);
}

TEST_F(Graphics, FlipOfASingleBufferCopiesNothing) {
  // The backend hands back the same buffer; a copy onto itself is undefined
  // (and reported by the address sanitizer).
  memory_backend m(4, 4, 1);
  use(m);
  gr_color(9, 9, 9, 255);
  gr_clear();
  gr_flip();
  EXPECT_EQ(gr_get_draw_surface(), &m.a.surface);
  EXPECT_EQ(m.a.pixels(), std::vector<uint8_t>(64, 9));
}

TEST_F(Graphics, SizesComeFromTheDrawSurface) {
  memory_backend m(30, 20, 1);
  use(m);
  EXPECT_EQ(gr_width(), 30);
  EXPECT_EQ(gr_height(), 20);
  EXPECT_EQ(gr_surface_width(&m.a.surface), 30u);
  EXPECT_EQ(gr_surface_height(nullptr), 0u);
  int ww, wh, aw, ah;
  gr_font_size(&ww, &wh, &aw, &ah);
  EXPECT_EQ(ww, 29);
  EXPECT_EQ(wh, 35);
  EXPECT_EQ(aw, 18);
  EXPECT_EQ(ah, 35);
}

TEST(GrInit, FailsWhenNeitherADFNorTheFramebufferOpens) {
  hosttest::FixtureRoot root;  // no /dev/adf*, no /dev/graphics/fb0
  hosttest::LogCapture log;
  EXPECT_EQ(gr_init(), -1);
}

TEST(GlyphFont, ExpandsRunsAcrossGlyphsAndTheCellSizeSplit) {
  // Two 2x2 ASCII cells then one 3x2 wide cell: 14 pixels.
  const unsigned char stream[] = {0x83, 0x02, 0x89, 0x85, 0};
  unsigned char g0[4], g1[4], g2[6];
  memset(g0, 1, 4), memset(g1, 1, 4), memset(g2, 1, 6);
  unsigned char* bitmaps[] = {g0, g1, g2};
  size_t pixels = gr_font_expand(stream, 3, 2, 2, 2, 3, 2, bitmaps);
  EXPECT_EQ(pixels, 3u + 2 + 9 + 5) << "runs past the last glyph are counted";
  const unsigned char e0[4] = {255, 255, 255, 0};
  const unsigned char e1[4] = {0, 255, 255, 255};
  const unsigned char e2[6] = {255, 255, 255, 255, 255, 255};
  EXPECT_EQ(memcmp(g0, e0, 4), 0);
  EXPECT_EQ(memcmp(g1, e1, 4), 0);
  EXPECT_EQ(memcmp(g2, e2, 6), 0);
}

TEST(GlyphFont, BuiltInStreamCoversEveryCellWithRealGlyphs) {
  EXPECT_EQ(g_glyph_font.glyph_count, 7540u);
  EXPECT_EQ(g_glyph_font.code_points[0], 0x20u);
  EXPECT_EQ(g_glyph_font.code_points[94], 0x7Eu);
  EXPECT_EQ(g_glyph_font.code_points[95], 0x3000u);

  std::vector<unsigned char> block(GR_FONT_PIXELS);
  std::vector<unsigned char*> bitmaps(GR_GLYPH_COUNT);
  size_t offset = 0;
  for (int i = 0; i < GR_GLYPH_COUNT; i++) {
    bitmaps[i] = block.data() + offset;
    offset += i < GR_ASCII_GLYPHS ? 18 * 35 : 29 * 35;
  }
  EXPECT_EQ(gr_font_expand(g_glyph_font.stream, GR_GLYPH_COUNT, GR_ASCII_GLYPHS, 18, 35, 29, 35,
                           bitmaps.data()),
            (size_t)7616525);

  auto ink = [&](uint32_t cp) {
    int g = gr_glyph_index(cp);
    int area = g < GR_ASCII_GLYPHS ? 18 * 35 : 29 * 35;
    int n = 0;
    for (int i = 0; i < area; i++) n += bitmaps[g][i] != 0;
    return n;
  };
  EXPECT_EQ(ink(' '), 0);
  EXPECT_EQ(ink(0x3000), 0);
  // Letters, digits and ideographs are drawn, not blank cells or boxes:
  // "W" holds more ink than "i", and a many-stroke ideograph more than "一".
  EXPECT_GT(ink('A'), 20);
  EXPECT_GT(ink('W'), ink('i'));
  EXPECT_GT(ink(0x9F99), ink(0x4E00));  // 龙-class density versus 一
  EXPECT_GT(ink(0x4E00), 10);

  // Glyphs sit side by side without spacing, so each keeps its first and last
  // column blank: "EMMC" must not run together into one block.
  int touching = 0;
  for (int g = 0; g < GR_GLYPH_COUNT; g++) {
    const int width = g < GR_ASCII_GLYPHS ? 18 : 29;
    for (int y = 0; y < 35; y++) {
      if (bitmaps[g][y * width] != 0 || bitmaps[g][y * width + width - 1] != 0) {
        ADD_FAILURE() << "glyph " << g << " (U+" << std::hex << g_glyph_font.code_points[g]
                      << std::dec << ") has ink in an edge column, row " << y;
        touching++;
        break;
      }
    }
    if (touching > 5) break;
  }
}

TEST(GlyphFont, LooksUpCodePointsInTableOrder) {
  EXPECT_EQ(gr_glyph_index('A'), 33);
  EXPECT_EQ(gr_glyph_index(0x3000), 95);
  EXPECT_EQ(gr_glyph_index(0xE4), 0) << "outside ASCII and GB2312";
  EXPECT_GT(gr_glyph_index(0xE9), 95) << "GB2312 pinyin";
  EXPECT_EQ(gr_glyph_index(0x554A), 95 + 682) << "GB2312 0xB0A1 follows the 682 symbols";
}

}  // namespace
