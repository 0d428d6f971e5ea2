// Two threads drawing text and buttons on one screen at once: each flip
// must show every text row and button square either as that thread drew it
// alone or as it was before, never in another thread's colour and never
// half drawn.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display/graphics.h"
#include "display/menu.h"
#include "display/surface.h"

namespace {

const int kWidth = 480;
const int kHeight = 800;

// A rectangle of the screen and the pictures it may show at a flip.
struct region {
  const char* name;
  int x0, y0, x1, y1;
  std::vector<std::vector<uint8_t>> allowed;
};

std::vector<uint8_t> cut(const gr_surface* s, const region& r) {
  std::vector<uint8_t> out;
  for (int y = r.y0; y < r.y1; y++) {
    const uint8_t* p = s->data + (size_t)y * s->row_bytes + (size_t)r.x0 * 4;
    for (int x = r.x0; x < r.x1; x++, p += 4) out.insert(out.end(), p, p + 3);
  }
  return out;
}

// A single-buffered display whose flips check the frame being shown (the
// graphics lock is held meanwhile, so nothing changes under the check).
struct checking_display {
  gr_backend ops;  // first: the core hands this pointer back
  std::vector<uint8_t> pixels;
  gr_surface surface;
  std::vector<region> regions;
  std::atomic<bool> checking{false};
  std::atomic<int> flips{0};
  std::mutex mutex;
  std::vector<std::string> bad;  // regions seen in no allowed picture

  checking_display() : pixels((size_t)kWidth * kHeight * 4) {
    surface = {kWidth, kHeight, kWidth * 4, 4, pixels.data()};
    ops.init = [](gr_backend* be) { return &self(be)->surface; };
    ops.flip = [](gr_backend* be) {
      checking_display* d = self(be);
      if (d->checking) d->check();
      return &d->surface;
    };
    ops.blank = [](gr_backend*, bool) {};
    ops.exit = [](gr_backend*) {};
  }
  static checking_display* self(gr_backend* be) { return reinterpret_cast<checking_display*>(be); }
  void check() {
    flips++;
    for (const region& r : regions) {
      std::vector<uint8_t> shown = cut(&surface, r);
      bool ok = false;
      for (const auto& a : r.allowed) ok = ok || a == shown;
      if (!ok) {
        std::lock_guard<std::mutex> lock(mutex);
        if (bad.size() < 10) bad.push_back(r.name);
      }
    }
  }
};

// What one thread draws: a text that wraps onto two rows and its buttons.
struct painter {
  int style;
  int row;
  const char* text;
  const char* left;
  const char* middle;
  const char* right;

  void draw_text() const {
    ui_clear_rows(row, 2);
    ui_set_style_colour(style);
    ui_draw_text_line(row, 0, text);
  }
  void draw_buttons() const { ui_draw_buttons(left, middle, right); }
};

// Text row r of a test screen: y from 35 r to 35 (r + 1), as ui_clear_rows.
region rows(const char* name, int row, int count) {
  return {name, 0, 35 * row, kWidth, 35 * (row + count), {}};
}

TEST(DrawingThreads, EachThreadDrawsInItsOwnColourAndNoFlipShowsHalfARow) {
  checking_display display;
  ASSERT_EQ(0, gr_init_backend(&display.ops));
  ui_layout();
  pass_locked = 0;

  const painter red = {UI_STYLE_RED, 2,       "The first thread draws this text in red",
                       "PASS",       nullptr, "FAIL"};
  const painter green = {UI_STYLE_GREEN, 8,      "and the second one draws this one in green",
                         nullptr,        "Next", nullptr};
  const int band = kHeight - kHeight / 8;
  std::vector<region> regions = {
      rows("red text", red.row, 2),
      rows("green text", green.row, 2),
      {"pass square", 0, band, kHeight / 8, kHeight, {}},
      {"next square", kWidth / 2 - kHeight / 16, band, kWidth / 2 + kHeight / 16, kHeight, {}},
      {"fail square", kWidth - kHeight / 8, band, kWidth, kHeight, {}},
  };

  // The pictures each region may show: blank, or as one thread draws it
  // with nobody else drawing.
  ui_clear_screen();
  for (region& r : regions) r.allowed.push_back(cut(&display.surface, r));
  std::vector<std::vector<uint8_t>> second_rows;  // the lower row of each text
  for (const painter* p : {&red, &green}) {
    ui_clear_screen();
    p->draw_text();
    p->draw_buttons();
    for (region& r : regions) r.allowed.push_back(cut(&display.surface, r));
    second_rows.push_back(cut(&display.surface, rows("", p->row + 1, 1)));
  }
  ui_clear_screen();
  for (const auto& lower : second_rows) {
    EXPECT_NE(cut(&display.surface, rows("", 0, 1)), lower) << "each text wraps onto two rows";
  }

  ui_clear_screen();
  display.regions = regions;
  display.checking = true;
  const int kRounds = 300;
  auto run = [&](const painter& p) {
    for (int i = 0; i < kRounds; i++) {
      p.draw_text();
      gr_flip();
      p.draw_buttons();
      gr_flip();
    }
  };
  std::thread first([&] { run(red); });
  std::thread second([&] { run(green); });
  first.join();
  second.join();
  display.checking = false;

  EXPECT_EQ(4 * kRounds, display.flips.load());
  std::string bad;
  for (const std::string& name : display.bad) bad += name + "; ";
  EXPECT_TRUE(display.bad.empty()) << bad;
}

TEST(DrawingThreads, ANewThreadDrawsInOpaqueWhiteWhateverAnotherSet) {
  checking_display display;
  ASSERT_EQ(0, gr_init_backend(&display.ops));
  gr_color(255, 0, 0, 255);
  std::thread([] {
    gr_fill(0, 0, 1, 1);
    gr_color(0, 0, 255, 128);
  }).join();
  gr_fill(1, 0, 2, 1);
  const uint8_t* p = display.surface.data;
  EXPECT_EQ(0, memcmp(p, "\xFF\xFF\xFF", 3)) << "the new thread's colour";
  EXPECT_EQ(0, memcmp(p + 4, "\xFF\x00\x00", 3)) << "this thread's colour is still its own";
}

}  // namespace
