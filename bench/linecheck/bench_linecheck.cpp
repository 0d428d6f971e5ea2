// Drawing speed of linecheck: the start-up expansion of the glyph font, and
// one full redraw of a test screen on a 720x1280 memory surface, each beside
// memset and memcpy of the same number of bytes for scale.
#include <benchmark/benchmark.h>
#include <string.h>

#include <string>
#include <vector>

#include "display/font.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "display/surface.h"
#include "display/tests/memory_display.h"

namespace {

// Each benchmark builds its buffers, strings and screen before its timing loop, so the loop covers
// only the drawing or memory work. Two helpers hold the memset and memcpy loops, and thin wrappers
// fix their size to the font's pixel count or to one frame. Bytes processed are set after the
// loop, from the iteration count, which lets the library print throughput next to the time.
const int kWidth = 720;
const int kHeight = 1280;
// The cast comes first so that the whole product is computed in size_t: 720 * 1280 * 4 = 3,686,400
// bytes.
const size_t kFrameBytes = (size_t)kWidth * kHeight * 4;

// Cuts one block into consecutive slices, narrow ones for the first GR_ASCII_GLYPHS glyphs and
// wide ones after them. GR_FONT_PIXELS must cover the sum of the slices, and the pointers hold
// only while the block is not resized.
void glyph_bitmaps(std::vector<unsigned char>* block, std::vector<unsigned char*>* bitmaps) {
  block->assign(GR_FONT_PIXELS, 0);
  bitmaps->resize(GR_GLYPH_COUNT);
  size_t offset = 0;
  for (int i = 0; i < GR_GLYPH_COUNT; i++) {
    (*bitmaps)[i] = block->data() + offset;
    offset +=
        i < GR_ASCII_GLYPHS ? GR_ASCII_WIDTH * GR_CELL_HEIGHT : GR_WIDE_WIDTH * GR_CELL_HEIGHT;
  }
}

void BM_FontExpand(benchmark::State& state) {
  std::vector<unsigned char> block;
  std::vector<unsigned char*> bitmaps;
  glyph_bitmaps(&block, &bitmaps);
  for (auto _ : state) {
    size_t n = gr_font_expand(g_glyph_font.stream, GR_GLYPH_COUNT, GR_ASCII_GLYPHS, GR_ASCII_WIDTH,
                              GR_CELL_HEIGHT, GR_WIDE_WIDTH, GR_CELL_HEIGHT, bitmaps.data());
    // Without these two calls the compiler could treat the result and the written pixels as unused
    // and drop the work.
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)GR_FONT_PIXELS);
}
BENCHMARK(BM_FontExpand)->Unit(benchmark::kMillisecond);

void memset_bytes(benchmark::State& state, size_t bytes) {
  std::vector<unsigned char> a(bytes);
  int v = 0;
  for (auto _ : state) {
    // The fill value changes on each pass and wraps at a byte, so pass 256 writes 0 again.
    memset(a.data(), v++ & 0xff, bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
}

void memcpy_bytes(benchmark::State& state, size_t bytes) {
  // Both vectors are written as they are constructed, which keeps first-touch page costs out of
  // the loop.
  std::vector<unsigned char> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
}

void BM_FontMemset(benchmark::State& state) { memset_bytes(state, GR_FONT_PIXELS); }
void BM_FontMemcpy(benchmark::State& state) { memcpy_bytes(state, GR_FONT_PIXELS); }
BENCHMARK(BM_FontMemset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontMemcpy)->Unit(benchmark::kMillisecond);

void BM_MenuRedraw(benchmark::State& state) {
  memtest::memory_backend screen(kWidth, kHeight, 2);
  gr_init_backend(screen.backend());
  ui_layout();
  // The labels mix ASCII with UTF-8 Chinese characters, and are built here so that string
  // formatting is not timed.
  std::vector<std::string> rows;
  for (int i = 0; i < 20; i++) {
    rows.push_back(
        "Item " + std::to_string(i) +
        ": \xE6\xB5\x8B\xE8\xAF\x95\xE9\xA1\xB9\xE7\x9B\xAE Latin \xE4\xB8\xAD\xE6\x96\x87 PASS");
  }
  for (auto _ : state) {
    ui_clear_screen();
    ui_set_title("* Velmora Factory Test ");
    ui_set_style_colour(0);
    for (int i = 0; i < 20; i++) ui_draw_text_line(i + 3, 0, rows[i].c_str());
    ui_draw_buttons("PASS", "Next", "FAIL");
    gr_flip();
  }
  // Counts one frame per pass, not the pixels really written, which makes the figure comparable
  // with the frame memset and memcpy.
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kFrameBytes);
}
BENCHMARK(BM_MenuRedraw)->Unit(benchmark::kMillisecond);

void BM_FrameMemset(benchmark::State& state) { memset_bytes(state, kFrameBytes); }
void BM_FrameMemcpy(benchmark::State& state) { memcpy_bytes(state, kFrameBytes); }
BENCHMARK(BM_FrameMemset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
