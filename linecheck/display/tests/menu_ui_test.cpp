// Text menu UI: geometry, paging and key handling, verdict waits, buttons,
// text rows and lines.
#include "display/menu.h"

#include <gtest/gtest.h>
#include <linux/input.h>
#include <string.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "display/graphics.h"
#include "display/input.h"
#include "display/keyqueue.h"
#include "display/input_internal.h"
#include "display/tests/memory_display.h"
#include "display/tests/text_ink.h"
#include "platform/host/testing/fake_clock.h"
#include "platform/host/testing/log_capture.h"
#include "platform/host/testing/wait.h"

namespace {

using memtest::memory_backend;

// Runs `call` (a menu or a verdict wait) on its own thread once `ready` has
// been logged, feeds it the keys and returns its result. The keys have not
// ended it once it has waited two whole (fake) seconds on an empty queue
// after the last key; then Back, Power and volume up are fed until it
// returns, and the test fails. Real time does not decide, so a slow or
// loaded machine cannot fail it.
template <typename Call>
int feed_keys(hosttest::FakeClock& clock, hosttest::LogCapture& log, Call call,
              const std::vector<int>& keys, const char* ready) {
  log.clear();
  std::atomic<bool> done{false};
  int result = -100;
  std::thread t([&] {
    result = call();
    done = true;
  });
  // Keys pushed before the call empties the queue would be lost.
  EXPECT_TRUE(log.wait_for(ready)) << ready;
  for (int k : keys) key_queue_push(k);
  const int timeouts = clock.timed_out_waits();
  hosttest::poll_until([&] { return done || clock.timed_out_waits() >= timeouts + 2; });
  const bool ended = done;
  hosttest::poll_until([&] {
    for (int k : {KEY_BACK, KEY_POWER, KEY_VOLUMEUP}) key_queue_push(k);
    return done.load();
  });
  t.join();
  EXPECT_TRUE(ended) << "the keys did not end the wait";
  return result;
}

const int kBg[3] = {33, 16, 28};

struct MenuUi : ::testing::Test {
  std::unique_ptr<memory_backend> display;
  hosttest::FakeClock clock;
  hosttest::LogCapture log;

  // A 720-pixel wide screen; 960 rows give 10 items a page, 1280 give 14.
  void screen(int w, int h) {
    display = std::make_unique<memory_backend>(w, h, 2);
    gr_set_flip_nocopy(0);
    ASSERT_EQ(gr_init_backend(display->backend()), 0);
    ui_layout();
    ui_show_text(1);
    ui_set_menu_change(0);
    pass_locked = 0;
    buttons_disabled = 0;
    virtual_pass_blocked = 0;
  }
  void SetUp() override {
    input_reset();
    screen(720, 960);
  }

  template <typename Call>
  int run_with_keys(Call call, const std::vector<int>& keys, const char* ready) {
    return feed_keys(clock, log, call, keys, ready);
  }

  int menu(int count, int root, int initial, const std::vector<int>& keys) {
    items.clear();
    names.clear();
    for (int i = 0; i < count; i++) names.push_back("> Item " + std::to_string(i));
    for (auto& n : names) items.push_back(n.c_str());
    items.push_back(nullptr);
    return run_with_keys(
        [&] { return ui_show_menu("* Menu ", items.data(), root, initial, count); }, keys,
        "uishow menu_change");
  }

  int button(const char* l, const char* m, const char* r, const std::vector<int>& keys) {
    return run_with_keys([&] { return ui_handle_button(l, m, r); }, keys, "waite key");
  }

  const uint8_t* px(int x, int y) {
    const gr_surface* s = gr_get_draw_surface();
    return s->data + (size_t)y * s->row_bytes + x * 4;
  }
  bool is(const uint8_t* p, int r, int g, int b) { return p[0] == r && p[1] == g && p[2] == b; }
  int count_colour(int y0, int y1, int r, int g, int b) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = 0; x < gr_width(); x++) n += is(px(x, y), r, g, b);
    return n;
  }

  std::vector<std::string> names;
  std::vector<const char*> items;
};

TEST(MenuGeometry, FollowsTheScreenWithCaps) {
  struct {
    int w, h;
    int tp_rows, rows, cols, page;
  } cases[] = {
      {720, 1280, 14, 17, 40, 14},
      {720, 960, 10, 12, 40, 10},
      {100, 100, 0, 0, 5, 1},        // too small for a page: one row still
      {1440, 5000, 48, 48, 63, 47},  // the menu buffers hold 47 items
  };
  for (const auto& c : cases) {
    memory_backend m(c.w, c.h, 1);
    ASSERT_EQ(gr_init_backend(m.backend()), 0);
    ui_layout();
    EXPECT_EQ(text_tp_rows, c.tp_rows) << c.w << "x" << c.h;
    EXPECT_EQ(text_rows, c.rows) << c.w << "x" << c.h;
    EXPECT_EQ(text_cols, c.cols) << c.w << "x" << c.h;
    EXPECT_EQ(page_num, c.page) << c.w << "x" << c.h;
  }
  EXPECT_EQ(cwidth, 29);
  EXPECT_EQ(char_height, 35);
  EXPECT_EQ(ewidth, 18);
}

TEST_F(MenuUi, KeySequencesPageAndChoose) {
  const int down = KEY_VOLUMEDOWN, select = KEY_VOLUMEUP, next = KEY_VIRTUAL_NEXT;
  auto downs = [](int n) { return std::vector<int>(n, KEY_VOLUMEDOWN); };
  auto then = [](std::vector<int> v, std::vector<int> more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  struct {
    const char* name;
    int count, root, initial;
    std::vector<int> keys;
    int result, page, hint;
  } cases[] = {
      {"select first", 5, 1, -1, {select}, 0, 0, 0},
      {"down twice", 5, 1, -1, {down, down, select}, 2, 0, 0},
      {"one page wraps to the first", 5, 1, -1, then(downs(5), {select}), 0, 0, 0},
      {"one page has no next page", 5, 1, -1, {next, select}, 0, 0, 0},
      {"down from 9 opens page 2", 25, 1, 9, {down, select}, 10, 1, 2},
      {"down from 19 opens the last page", 25, 1, -1, then(downs(20), {select}), 20, 2, 3},
      {"down from 24 wraps", 25, 1, -1, then(downs(25), {select}), 0, 0, 1},
      {"next page", 25, 1, -1, {next, select}, 10, 1, 2},
      {"next page to the last", 25, 1, -1, {next, next, select}, 20, 2, 3},
      {"next page after the last", 25, 1, -1, {next, next, next, select}, 0, 0, 1},
      {"touch a row", 5, 1, -1, {4}, 3, 0, 0},
      {"touch a row on page 2", 25, 1, -1, {next, 3}, 12, 1, 2},
      {"touch under the last item", 5, 1, -1, {6, select}, 0, 0, 0},
      {"touch under the last item of page 3", 25, 1, -1, {next, next, 6, 5}, 24, 2, 3},
      {"power in the root menu", 5, 1, -1, {KEY_POWER, select}, 0, 0, 0},
      {"power leaves a sub-menu", 5, 0, -1, {down, KEY_POWER}, -1, 0, 0},
      {"home on the first page of the root menu",
       5,
       1,
       -1,
       {KEY_VIRTUAL_FAIL, down, select},
       1,
       0,
       0},
      {"home from page 2 of the root menu",
       25,
       1,
       -1,
       {next, KEY_VIRTUAL_FAIL, down, select},
       1,
       0,
       2},
      {"home leaves a sub-menu", 5, 0, -1, {KEY_VIRTUAL_FAIL}, -1, 0, 0},
      {"other keys do nothing", 5, 1, -1, {KEY_UP, KEY_DOWN, KEY_BACK, 600, down, select}, 1, 0, 0},
      {"empty menu ignores select and down", 0, 0, -1, {select, down, next, KEY_POWER}, -1, 0, 0},
  };
  for (const auto& c : cases) {
    ui_set_menu_change(0);
    EXPECT_EQ(menu(c.count, c.root, c.initial, c.keys), c.result) << c.name;
    if (c.result >= 0) {
      EXPECT_EQ(ui_get_page_shown(), c.page) << c.name;
      EXPECT_EQ(ui_get_menu_change(), c.hint) << c.name;
    }
  }
}

TEST_F(MenuUi, OnePageMenuLogsThatItHasOnePage) {
  menu(5, 1, -1, {KEY_VIRTUAL_NEXT, KEY_VOLUMEUP});
  EXPECT_TRUE(log.contains("mmitest uishow one has one page"));
}

TEST_F(MenuUi, LeavingASubMenuReopensTheParentOnItsPage) {
  EXPECT_EQ(menu(25, 1, -1, {KEY_VIRTUAL_NEXT, KEY_VOLUMEUP}), 10);
  ui_set_menu_change(2);  // as the root loop does for an item on page 2
  EXPECT_EQ(menu(5, 0, -1, {KEY_POWER}), -1);
  EXPECT_EQ(ui_get_page_shown(), 1);
  // The parent reopens on page 2: row 1 is item 10.
  EXPECT_EQ(menu(25, 1, 10, {1}), 10);
}

TEST_F(MenuUi, HomeFromALaterPageChoosesWhatPageZeroHighlights) {
  // The root menu reopens on page 2 with item 12 selected; Home shows page 0,
  // where item 12 is not shown, so Select must not choose it.
  EXPECT_EQ(menu(25, 1, -1, {KEY_VIRTUAL_NEXT, KEY_VOLUMEUP}), 10);
  ui_set_menu_change(2);
  EXPECT_EQ(menu(25, 1, 12, {KEY_VIRTUAL_FAIL, KEY_VOLUMEUP}), 0);
  EXPECT_EQ(ui_get_page_shown(), 0);
  // An initial selection on page 0 stays selected.
  ui_set_menu_change(0);
  EXPECT_EQ(menu(25, 1, 3, {KEY_VIRTUAL_NEXT, KEY_VIRTUAL_FAIL, KEY_VOLUMEUP}), 3);
}

TEST_F(MenuUi, HiddenTextTurnsEveryKeyIntoNoAction) {
  struct {
    int key, visible, action;
  } cases[] = {
      {KEY_VOLUMEDOWN, 1, HIGHLIGHT_DOWN},
      {KEY_VOLUMEUP, 1, SELECT_ITEM},
      {KEY_POWER, 1, GO_BACK},
      {KEY_VIRTUAL_FAIL, 1, GO_HOME},
      {KEY_VIRTUAL_NEXT, 1, KEY_VIR_NEXT_PAGE},
      {KEY_VIRTUAL_PASS, 1, NO_ACTION},
      {1, 1, 1},
      {10, 1, 10},
      {11, 1, NO_ACTION},
      {0, 1, NO_ACTION},
      {KEY_VOLUMEUP, 0, NO_ACTION},
      {3, 0, NO_ACTION},
  };
  for (const auto& c : cases) {
    ui_show_text(c.visible);
    EXPECT_EQ(device_handle_key(c.key), c.action) << c.key << " visible " << c.visible;
  }
}

TEST_F(MenuUi, ItemsAreCutToTheScreenColumns) {
  screen(200, 960);  // text_cols 11: titles and items keep 10 bytes
  const char* full[] = {"0123456789ABCDEF", "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD",
                        nullptr};
  const char* cut[] = {"0123456789", "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", nullptr};
  auto draw = [&](const char* title, const char* const* list) {
    ui_start_menu(title, list, 1);
    const gr_surface* s = gr_get_draw_surface();
    std::vector<uint8_t> pixels(s->data, s->data + (size_t)s->row_bytes * s->height);
    ui_end_menu();
    return pixels;
  };
  EXPECT_TRUE(draw("Title 0123456789", full) == draw("Title 0123", cut));
  EXPECT_TRUE(draw(nullptr, cut) == draw("", cut)) << "no title: an empty title bar";
}

TEST_F(MenuUi, MenuRowsAreColouredByTheirVerdict) {
  screen(720, 1280);
  const char* list[] = {"> Highlighted", "Key:PASS", "Key:FAIL", "Key:NA", "PASS", nullptr};
  ui_start_menu("* Report ", list, 0);
  const int green[3] = {0, 255, 0}, red[3] = {255, 0, 0}, white[3] = {255, 255, 255};
  struct {
    int item;
    const int* colour;
    bool drawn;
  } cases[] = {
      {1, green, true}, {1, red, false},   {2, red, true},   {2, green, false},
      {3, white, true}, {3, green, false}, {4, white, true}, {4, green, false},
  };
  for (const auto& c : cases) {
    int y0 = 70 * (c.item + 1);
    int n = count_colour(y0, y0 + 70, c.colour[0], c.colour[1], c.colour[2]);
    EXPECT_EQ(n > 0, c.drawn) << "item " << c.item;
  }
  EXPECT_GT(count_colour(70, 141, 17, 9, 14), 0) << "highlighted text";
  EXPECT_GT(count_colour(0, 70, 235, 214, 228), 0) << "title text";
  ui_end_menu();
}

// The menu screen's geometry in numbers: a 70-row title bar, the highlight
// bar of 71 rows from 70 (r + 1), item text with its bottom edge 52 rows into
// its 70-row band, a white line under the last row of the page and the Next
// and Back squares of h/8 at the bottom. Text is checked against where the
// font's own glyphs must land, not against another drawing.
TEST_F(MenuUi, MenuScreenGeometryFollowsTheLayoutNumbers) {
  using inktest::box;
  using inktest::colour_box;
  using inktest::colour_count;
  using inktest::text_box;
  const uint32_t kBackground = 0x21101C, kTitleBar = 0x3E1E33, kTitleText = 0xEBD6E4,
                 kHighlight = 0xC98FB6, kHighlightText = 0x11090E, kWhite = 0xFFFFFF,
                 kBlue = 0x0000FF, kRed = 0xFF0000, kGreen = 0x00FF00;
  struct {
    int w, h, items, selection;
    int page_rows;  // rows drawn: min(items, page_num)
  } cases[] = {
      {720, 1280, 3, 1, 3},
      {720, 1280, 20, 0, 14},  // a full first page of 14 rows
      {480, 800, 5, 3, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + ", " + std::to_string(c.items) +
                 " items, selection " + std::to_string(c.selection));
    screen(c.w, c.h);
    names.clear();
    items.clear();
    for (int i = 0; i < c.items; i++) names.push_back("> Item " + std::to_string(i));
    for (auto& n : names) items.push_back(n.c_str());
    items.push_back(nullptr);
    ui_start_menu("* Menu ", items.data(), c.selection);
    const gr_surface* s = gr_get_draw_surface();
    const int w = c.w, h = c.h;
    auto at = [&](int x, int y) { return inktest::rgb_at(s, x, y); };

    // Title bar: rows 0 to 69 hold the bar and its text, nothing else.
    EXPECT_EQ(colour_count(s, kTitleBar, 0, 0, w, 70) + colour_count(s, kTitleText, 0, 0, w, 70),
              70 * w);
    EXPECT_NE(at(w - 1, 70), kTitleBar);
    EXPECT_EQ(colour_box(s, kTitleText, 0, 0, w, h), text_box("* Menu ", 0, 52));

    // Highlight bar: 71 rows from 70 (r + 1), whole width.
    const int bar = 70 * (c.selection + 1);
    EXPECT_EQ(colour_box(s, kHighlight, 0, 0, w, h), (box{0, bar, w - 1, bar + 70}));
    EXPECT_NE(at(w - 1, bar - 1), kHighlight);
    EXPECT_NE(at(w - 1, bar + 71), kHighlight);

    // Item k in row k + 1, text bottom 70 (k + 1) + 52; the highlighted one
    // in the highlight text colour, the others white.
    for (int k = 0; k < c.page_rows; k++) {
      const int band = 70 * (k + 1);
      const uint32_t colour = k == c.selection ? kHighlightText : kWhite;
      EXPECT_EQ(colour_box(s, colour, 0, band, w, band + 70), text_box(names[k], 0, band + 52))
          << names[k];
    }
    EXPECT_EQ(colour_count(s, kHighlightText, 0, 0, w, h),
              colour_count(s, kHighlightText, 0, bar, w, bar + 70));

    // The white line under the last row of the page; below it only the
    // background down to the buttons (items of later pages are not drawn).
    const int line = 70 * (c.page_rows + 1);
    EXPECT_EQ(colour_count(s, kWhite, 0, line, w, line + 1), w);
    EXPECT_EQ(colour_count(s, kBackground, 0, line + 1, w, h - h / 8), w * (h - h / 8 - line - 1));
    EXPECT_NE(at(w - 1, line - 1), kWhite);

    // Buttons: no left square; Next in blue at w/2 -+ h/16, Back in red at
    // the right edge, both h/8 high at the bottom, white labels with their
    // bottom edge at h - h/16 + 17.
    const int top = h - h / 8, label = h - h / 16 + 17;
    EXPECT_EQ(colour_count(s, kGreen, 0, 0, w, h), 0);
    EXPECT_EQ(at(0, h - 1), kBackground);
    const box next{w / 2 - h / 16, top, w / 2 + h / 16 - 1, h - 1};
    const box back{w - h / 8, top, w - 1, h - 1};
    EXPECT_EQ(colour_box(s, kBlue, 0, 0, w, h), next);
    EXPECT_EQ(colour_box(s, kRed, 0, 0, w, h), back);
    EXPECT_EQ(colour_box(s, kWhite, next.left, top, next.right + 1, h),
              text_box("Next", w / 2 - 29, label));
    EXPECT_EQ(colour_box(s, kWhite, back.left, top, w, h),
              text_box("Back", w + h / 16 - h / 8 - 29, label));
    const int next_area = (next.right - next.left + 1) * (h - top);
    EXPECT_EQ(colour_count(s, kBlue, next.left, top, next.right + 1, h) +
                  colour_count(s, kWhite, next.left, top, next.right + 1, h),
              next_area);
    ui_end_menu();
  }
}

// A menu's notice lies in red in the row under a full page, above the
// buttons; the next menu without one does not show it.
TEST_F(MenuUi, MenuNoticeLiesInTheRowAboveTheButtons) {
  const uint32_t kRed = 0xFF0000;
  screen(720, 1280);
  for (int i = 0; i < 20; i++) names.push_back("> Item " + std::to_string(i));
  for (auto& n : names) items.push_back(n.c_str());
  items.push_back(nullptr);
  const char* kNotice = "Results are not being saved!";
  for (const char* notice : {kNotice, (const char*)nullptr}) {
    SCOPED_TRACE(notice != nullptr ? notice : "no notice");
    log.clear();
    std::thread t([&] { ui_show_menu_notice("* Menu ", items.data(), 0, 0, 20, notice); });
    EXPECT_TRUE(log.wait_for("uishow menu_change"));
    // A redraw of the menu: its frame is the one to look at.
    key_queue_push(KEY_VOLUMEDOWN);
    EXPECT_TRUE(log.wait_for("uishow select=1"));
    const gr_surface* s = gr_get_draw_surface();
    const int band = 70 * (page_num + 1);  // 1050: under the 14th row
    ASSERT_EQ(1050, band);
    inktest::box expected;
    if (notice != nullptr) expected = inktest::text_box(notice, 0, band + 52);
    EXPECT_EQ(inktest::colour_box(s, kRed, 0, 0, 720, 1280 - 160), expected);
    // The line under the page and the buttons are still there.
    EXPECT_EQ(inktest::colour_count(s, 0xFFFFFF, 0, band, 720, band + 1), 720);
    EXPECT_EQ(inktest::rgb_at(s, 719, 1279), kRed);
    key_queue_push(KEY_POWER);
    t.join();
  }
}

TEST_F(MenuUi, HandleButtonIgnoresKeysByFlagsAndLabels) {
  struct {
    const char* name;
    bool left, middle, right;
    int locked, disabled, blocked;
    int key;
    int result;  // -1: ignored (the Back that follows ends the wait with 0)
  } cases[] = {
      {"virtual pass", 1, 1, 1, 0, 0, 0, KEY_VIRTUAL_PASS, 1},
      {"virtual fail", 1, 1, 1, 0, 0, 0, KEY_VIRTUAL_FAIL, 2},
      {"virtual next", 1, 1, 1, 0, 0, 0, KEY_VIRTUAL_NEXT, 4},
      {"volume down", 1, 1, 1, 0, 0, 0, KEY_VOLUMEDOWN, 1},
      {"volume up", 1, 1, 1, 0, 0, 0, KEY_VOLUMEUP, 5},
      {"power", 1, 1, 1, 0, 0, 0, KEY_POWER, 2},
      {"back", 1, 1, 1, 0, 0, 0, KEY_BACK, 0},
      {"key without a verdict", 1, 1, 1, 0, 0, 0, KEY_UP, -1},
      {"no left label: virtual pass", 0, 1, 1, 0, 0, 0, KEY_VIRTUAL_PASS, -1},
      {"no left label: volume down", 0, 1, 1, 0, 0, 0, KEY_VOLUMEDOWN, 1},
      {"no middle label: next", 1, 0, 1, 0, 0, 0, KEY_VIRTUAL_NEXT, -1},
      {"no middle label: volume up", 1, 0, 1, 0, 0, 0, KEY_VOLUMEUP, -1},
      {"no right label: virtual fail", 1, 1, 0, 0, 0, 0, KEY_VIRTUAL_FAIL, -1},
      {"no right label: power", 1, 1, 0, 0, 0, 0, KEY_POWER, 2},
      {"pass locked: virtual pass", 1, 1, 1, 1, 0, 0, KEY_VIRTUAL_PASS, -1},
      {"pass locked: volume down", 1, 1, 1, 1, 0, 0, KEY_VOLUMEDOWN, -1},
      {"pass locked: power", 1, 1, 1, 1, 0, 0, KEY_POWER, 2},
      {"buttons disabled: virtual pass", 1, 1, 1, 0, 1, 0, KEY_VIRTUAL_PASS, -1},
      {"buttons disabled: virtual fail", 1, 1, 1, 0, 1, 0, KEY_VIRTUAL_FAIL, -1},
      {"buttons disabled: virtual next", 1, 1, 1, 0, 1, 0, KEY_VIRTUAL_NEXT, -1},
      {"buttons disabled: volume down", 1, 1, 1, 0, 1, 0, KEY_VOLUMEDOWN, 1},
      {"virtual pass blocked", 1, 1, 1, 0, 0, 1, KEY_VIRTUAL_PASS, -1},
      {"virtual pass blocked: volume down", 1, 1, 1, 0, 0, 1, KEY_VOLUMEDOWN, 1},
  };
  for (const auto& c : cases) {
    pass_locked = (unsigned char)c.locked;
    buttons_disabled = (unsigned char)c.disabled;
    virtual_pass_blocked = c.blocked;
    int got = button(c.left ? "PASS" : nullptr, c.middle ? "Next" : nullptr,
                     c.right ? "FAIL" : nullptr, {c.key, KEY_BACK});
    EXPECT_EQ(got, c.result < 0 ? 0 : c.result) << c.name;
    EXPECT_EQ(log.count("mmitest keybk solved"), c.result < 0 || c.key == KEY_BACK ? 1 : 0)
        << c.name;
    EXPECT_EQ(pass_locked.load(), 0) << c.name << ": the lock ends with the wait";
  }
  buttons_disabled = 0;
  virtual_pass_blocked = 0;
}

TEST_F(MenuUi, WaitButtonReturnsTheRawKeyOrMinusOne) {
  struct {
    bool left;
    int locked;
    int key, result;
  } cases[] = {
      {1, 0, KEY_VIRTUAL_PASS, KEY_VIRTUAL_PASS},
      {0, 0, KEY_VIRTUAL_PASS, -1},
      {1, 1, KEY_VOLUMEDOWN, -1},
      {1, 0, KEY_UP, KEY_UP},  // keys without a verdict come back unchanged
      {1, 0, KEY_POWER, KEY_POWER},
  };
  for (const auto& c : cases) {
    pass_locked = (unsigned char)c.locked;
    int got =
        run_with_keys([&] { return ui_wait_button(c.left ? "PASS" : nullptr, "Next", "FAIL"); },
                      {c.key}, "waite key");
    EXPECT_EQ(got, c.result) << c.key;
    EXPECT_EQ(pass_locked.load(), 0);
  }
}

TEST_F(MenuUi, KeepKeysFormsEndOnAKeyQueuedBeforeTheWait) {
  // A worker's verdict pushed before the wait starts must not be lost.
  ui_push_result_key(RESULT_KEY_FAIL);
  EXPECT_EQ(ui_handle_button_keep_keys("PASS", nullptr, "FAIL"), UI_RESULT_FAIL);
  key_queue_push(KEY_UP);
  EXPECT_EQ(ui_wait_button_keep_keys("PASS", nullptr, "FAIL"), KEY_UP);
  // The plain form empties the queue: the stale key is gone, the next one counts.
  ui_push_result_key(RESULT_KEY_FAIL);
  EXPECT_EQ(button("PASS", nullptr, "FAIL", {KEY_BACK}), UI_RESULT_BACK);
}

TEST_F(MenuUi, EveryTimedOutKeyWaitWaitsAFurtherSecond) {
  // The wait's deadline moves on by one second per time-out; a deadline that
  // stayed behind would make every later wait time out at once.
  const struct timespec start = clock.now();
  std::atomic<int> result{-100};
  std::thread t([&] { result = ui_handle_button("PASS", "Next", "FAIL"); });
  EXPECT_TRUE(hosttest::poll_until([&] { return clock.timed_out_waits() >= 3; }));
  key_queue_push(KEY_VOLUMEDOWN);
  t.join();
  EXPECT_EQ(result.load(), 1);
  const struct timespec end = clock.now();
  const int timeouts = clock.timed_out_waits();
  ASSERT_GE(timeouts, 3);
  const int64_t elapsed_ms =
      (end.tv_sec - start.tv_sec) * 1000 + (end.tv_nsec - start.tv_nsec) / 1000000;
  EXPECT_GE(elapsed_ms, 1000LL * timeouts);
  EXPECT_LE(elapsed_ms, 1000LL * (timeouts + 1));
}

TEST_F(MenuUi, LockedPassSquareIsPaintedInTheBackground) {
  const int h = gr_height();
  for (int locked : {0, 1}) {
    gr_color(1, 2, 3, 255);
    gr_clear();
    pass_locked = (unsigned char)locked;
    ui_draw_buttons("PASS", "Next", "FAIL");
    const uint8_t* p = px(2, h - 2);
    if (locked) {
      EXPECT_TRUE(is(p, kBg[0], kBg[1], kBg[2]));
    } else {
      EXPECT_TRUE(is(p, 0, 255, 0));
    }
    EXPECT_TRUE(is(px(gr_width() - 2, h - 2), 255, 0, 0)) << "fail square";
    EXPECT_TRUE(is(px(gr_width() / 2, h - 2), 0, 0, 255)) << "next square";
  }
  pass_locked = 0;
}

TEST_F(MenuUi, MiddleLabelStartsByItsLengthAndStaysInsideItsSquare) {
  // 720 x 960: the middle square is x 300..419, y 840..959. A label that
  // fits keeps its x; a wider one is broken at blanks into centred lines.
  struct Piece {
    int x, bottom;
    const char* text;
  };
  struct {
    const char* label;
    std::vector<Piece> pieces;
  } cases[] = {
      {"Next", {{331, 917, "Next"}}},
      {"Start", {{315, 917, "Start"}}},  // 331 + 90 would pass the edge
      {"Retest Fail", {{306, 900, "Retest"}, {324, 935, "Fail"}}},
      {"Next Page", {{324, 900, "Next"}, {324, 935, "Page"}}},
      {"Retest All Fail", {{306, 882, "Retest"}, {333, 917, "All"}, {324, 952, "Fail"}}},
  };
  const int w = gr_width(), h = gr_height();
  for (const auto& c : cases) {
    gr_color(0, 0, 0, 255);
    gr_clear();
    ui_draw_buttons(nullptr, c.label, nullptr);
    std::vector<uint8_t> drawn(gr_get_draw_surface()->data,
                               gr_get_draw_surface()->data + (size_t)w * h * 4);
    gr_color(0, 0, 0, 255);
    gr_clear();
    // The squares without a label are painted in the background colour.
    gr_color(kBg[0], kBg[1], kBg[2], 255);
    gr_fill(0, 840, 120, 960);
    gr_fill(600, 840, 720, 960);
    gr_color(0, 0, 255, 255);
    gr_fill(300, 840, 420, 960);
    gr_color(255, 255, 255, 255);
    for (const Piece& p : c.pieces) gr_text(p.x, p.bottom, p.text);
    std::vector<uint8_t> expected(gr_get_draw_surface()->data,
                                  gr_get_draw_surface()->data + (size_t)w * h * 4);
    EXPECT_TRUE(drawn == expected) << c.label;
  }
}

TEST_F(MenuUi, ButtonBandRowIsTheFirstTextRowReachingTheButtons) {
  // 960 high: the buttons start at y 840; row 23 ends at 839, row 24 at 874.
  // 1280 high: they start at 1120; row 31 ends at 1119, row 32 at 1154.
  EXPECT_EQ(24, ui_button_band_row());
  screen(720, 1280);
  EXPECT_EQ(32, ui_button_band_row());
  EXPECT_EQ(1, ui_text_line_rows(std::string(39, 'x').c_str()));
  EXPECT_EQ(2, ui_text_line_rows(std::string(40, 'x').c_str()));
  EXPECT_EQ(0, ui_text_line_rows(nullptr));
}

TEST_F(MenuUi, TextLinesWrapAtCharacterBoundaries) {
  const std::string ascii50(50, 'x');
  std::string wide40;
  for (int i = 0; i < 40; i++) wide40 += "\xE4\xB8\xAD";
  std::string mixed = std::string(30, 'a') + "\xE4\xB8\xAD";
  struct {
    const char* name;
    std::string text;
    std::vector<size_t> piece_bytes;  // 720 wide: L = 39, non-ASCII L - 10 = 29
  } cases[] = {
      {"ascii", ascii50, {39, 11}},
      {"wide", wide40, {29 * 3, 11 * 3}},
      {"mixed", mixed, {29, 1 + 3}},
      {"short", "abc", {3}},
  };
  const int w = gr_width(), h = gr_height();
  for (const auto& c : cases) {
    gr_color(0, 0, 0, 255);
    gr_clear();
    gr_color(255, 255, 255, 255);
    EXPECT_EQ(ui_draw_text_line(3, 1, c.text.c_str()), 3 + (int)c.piece_bytes.size()) << c.name;
    std::vector<uint8_t> drawn(gr_get_draw_surface()->data,
                               gr_get_draw_surface()->data + (size_t)w * h * 4);
    gr_color(0, 0, 0, 255);
    gr_clear();
    gr_color(255, 255, 255, 255);
    size_t at = 0;
    int row = 3;
    for (size_t n : c.piece_bytes) {
      gr_text(18, 35 * (row - 1) + 69, c.text.substr(at, n).c_str());
      at += n;
      row++;
    }
    std::vector<uint8_t> expected(gr_get_draw_surface()->data,
                                  gr_get_draw_surface()->data + (size_t)w * h * 4);
    EXPECT_TRUE(drawn == expected) << c.name;
  }
}

TEST_F(MenuUi, TextLinePiecesStayInsideTheirBuffer) {
  // 1440 wide: 69 characters a piece, which as 4-byte characters would be
  // 276 bytes; pieces stop at 255 bytes on a character boundary.
  screen(1440, 960);
  std::string emoji;
  for (int i = 0; i < 100; i++) emoji += "\xF0\x9F\x98\x80";
  EXPECT_EQ(ui_draw_text_line(1, 0, emoji.c_str()), 3);  // 63 + 37 characters
}

TEST_F(MenuUi, LinesSetTheirStepsWithoutTheStartPoint) {
  using pts = std::set<std::pair<int, int>>;
  struct {
    int x1, y1, x2, y2;
    pts points;
  } cases[] = {
      {0, 0, 3, 1, {{1, 0}, {2, 0}, {3, 1}}},  // towards larger x: the end is set
      {3, 1, 0, 0, {{1, 0}, {2, 0}}},          // towards smaller x: neither end
      {0, 0, 0, 2, {{0, 1}, {0, 2}}},
      {0, 3, 0, 0, {{0, 1}, {0, 2}}},
      {0, 0, 2, 2, {{1, 1}, {2, 2}}},  // equal differences step along x
      {1, 1, 1, 1, {}},
  };
  for (const auto& c : cases) {
    gr_color(0, 0, 0, 255);
    gr_clear();
    gr_color(255, 255, 255, 255);
    ui_draw_line(c.x1, c.y1, c.x2, c.y2);
    pts got;
    for (int y = 0; y < 5; y++)
      for (int x = 0; x < 5; x++)
        if (px(x, y)[0] == 255) got.insert({x, y});
    EXPECT_EQ(got, c.points) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

TEST_F(MenuUi, StylesGiveTheirColoursAndBlackOtherwise) {
  const int colours[][3] = {{255, 255, 255}, {0, 0, 0},       {255, 0, 0},     {0, 0, 255},
                            {0, 255, 0},     {255, 255, 0},   {33, 16, 28},    {255, 255, 255},
                            {62, 30, 51},    {235, 214, 228}, {201, 143, 182}, {17, 9, 14}};
  for (int style = -1; style <= 12; style++) {
    gr_color(7, 7, 7, 255);
    gr_clear();
    ui_set_style_colour(style);
    gr_fill(0, 0, 1, 1);
    const int* c = style >= 0 && style < 12 ? colours[style] : colours[1];
    EXPECT_TRUE(is(px(0, 0), c[0], c[1], c[2])) << "style " << style;
  }
}

TEST(TextHelpers, PrefixesAndTextAfterACharacterAreBounded) {
  EXPECT_EQ(utf8_prefix_bytes("ab\xE4\xB8\xAD"
                              "c",
                              3),
            5);
  EXPECT_EQ(utf8_prefix_bytes("ab", 5), 2);
  EXPECT_EQ(utf8_cut_bytes("ab\xE4\xB8\xAD", 4), 2u);
  EXPECT_EQ(utf8_cut_bytes("ab\xE4\xB8\xAD", 5), 5u);

  struct {
    const char* text;
    char ch;
    size_t size;
    int result;
    const char* dest;
  } cases[] = {
      {"Key:PASS", ':', 16, 0, "PASS"},
      {"Key:PASS", ':', 3, 0, "PA"},
      {"a:\xE4\xB8\xAD\xE6\x96\x87", ':', 5, 0, "\xE4\xB8\xAD"},  // cut before a whole character
      {"a:b:c", ':', 16, 0, "b:c"},
      {"none", ':', 16, -1, ""},
  };
  for (const auto& c : cases) {
    char dest[16];
    memset(dest, 'z', sizeof(dest));
    EXPECT_EQ(ui_text_after(c.text, c.ch, dest, c.size), c.result) << c.text;
    EXPECT_STREQ(dest, c.dest) << c.text;
  }
}

}  // namespace
