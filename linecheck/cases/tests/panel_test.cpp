// Key, LCD, LED, vibrator and backlight tests against fixture sysfs nodes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/config.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/panel_nodes.h"
#include "cases/tests/ui_script.h"
#include "display/tests/text_ink.h"
#include "platform/host/devpath.h"
#include "platform/host/kernel.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/wait.h"

namespace {

// Records every write through the kernel-call table as (device path, text).
class NodeWrites {
 public:
  // Starts from a copy of the libc table and replaces just open and write, so other calls behave
  // as usual. self() is set before the table is installed, because the two replacements reach
  // their recorder through it.
  NodeWrites() {
    self() = this;
    ops_ = *kernel_libc_ops();
    ops_.open = open;
    ops_.write = write;
    kernel_set_ops(&ops_);
  }
  // The reverse of the constructor: the table is taken out first and the pointer cleared after, as
  // a hooked write with a null self() would crash. Threads that write nodes must have ended by
  // then.
  ~NodeWrites() {
    kernel_set_ops(nullptr);
    self() = nullptr;
  }
  struct Write {
    std::string path, text;
    bool operator==(const Write& o) const { return path == o.path && text == o.text; }
  };
  // Returns a copy made under the lock, so a test can walk the list while a worker thread goes on
  // writing.
  std::vector<Write> all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
  }
  // Takes no lock itself: all() does, and std::mutex must not be locked twice by one thread. The
  // order of the writes is kept.
  std::vector<std::string> to(const std::string& path) const {
    std::vector<std::string> texts;
    for (const Write& w : all()) {
      if (w.path == path) texts.push_back(w.text);
    }
    return texts;
  }
  size_t count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_.size();
  }
  // Runs before every write (set before the code under test starts).
  void before_write(std::function<void()> hook) { before_write_ = std::move(hook); }

 private:
  // The table holds plain function pointers, which carry no object, so the current recorder is
  // found through this static. It is returned by reference so that the constructor and destructor
  // can set it.
  static NodeWrites*& self() {
    static NodeWrites* w;
    return w;
  }
  // Notes which path a descriptor stands for, with the fixture root cut off the front so that
  // tests can compare with the device path constants. The cut goes by length, so the path must
  // begin with dev_root(). A failed open is not noted. When a number is used again after a close,
  // the new path replaces the old one.
  static int open(const char* path, int flags, mode_t mode) {
    // Calls through the libc table and not the installed one, which would lead straight back here.
    int fd = kernel_libc_ops()->open(path, flags, mode);
    if (fd >= 0) {
      std::lock_guard<std::mutex> lock(self()->mutex_);
      self()->paths_[fd] = std::string(path).substr(strlen(dev_root()));
    }
    return fd;
  }
  static ssize_t write(int fd, const void* buf, size_t count) {
    // The hook runs before the lock is taken, so it may call count() or all() without blocking on
    // the mutex.
    if (self()->before_write_) self()->before_write_();
    ssize_t n = kernel_libc_ops()->write(fd, buf, count);
    std::lock_guard<std::mutex> lock(self()->mutex_);
    // Records the text the caller asked to write, whatever the real call returned; n goes back to
    // the caller unchanged.
    self()->writes_.push_back({self()->paths_[fd], std::string((const char*)buf, count)});
    return n;
  }
  struct kernel_ops ops_;
  mutable std::mutex mutex_;
  std::map<int, std::string> paths_;
  std::vector<Write> writes_;
  std::function<void()> before_write_;
};

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset();
    results_reset();
    pcba_phone = MODE_PHONE;
  }
  // Appends to the global key table, so the first key added after a config_reset is key_info[0].
  // Tests that look at fixed indexes must reset before adding.
  void add_key(const char* label, int code) {
    key_entry& k = key_info[key_cnt++];
    snprintf(k.label, sizeof(k.label), "%s", label);
    k.key = code;
    k.state = 1;  // the test must clear it
  }
  int64_t fake_seconds() { return op.clock().now().tv_sec; }

  hosttest::FixtureRoot root;
  MemoryScreen screen;
  OperatorScript op;
};

TEST_F(PanelTest, LcdShowsFiveColoursThenAsks) {
  struct Case {
    int key;
    int result;
  } cases[] = {{KEY_VIRTUAL_PASS, 1}, {KEY_POWER, 2}, {KEY_VOLUMEDOWN, 1}};
  for (const Case& c : cases) {
    results_reset();
    // The screen is kept from case to case and its list of frame centres grows. The count so far
    // marks where this case's frames begin.
    int flips = screen.flips();
    op.press(c.key);
    EXPECT_EQ(c.result, test_lcd());
    EXPECT_EQ(c.result, phone_results[0].result);
    std::vector<uint32_t> centres = screen.centres();
    // Stops the test if there are too few frames; the range built below would otherwise run past
    // the end of the list.
    ASSERT_GE(centres.size(), (size_t)flips + 5);
    EXPECT_EQ((std::vector<uint32_t>{0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF}),
              std::vector<uint32_t>(centres.begin() + flips, centres.begin() + flips + 5));
  }
}

TEST_F(PanelTest, KeyTestNeedsEveryConfiguredKey) {
  struct Case {
    const char* what;
    std::vector<int> presses;
    int verdict;
    std::vector<int> tested;
    int64_t seconds;  // fake time the test takes
  } cases[] = {
      {"both keys, with a stray key and a repeat",
       {KEY_VOLUMEUP, 59, KEY_VOLUMEUP, KEY_POWER},
       1,
       {1, 1},
       1},
      {"one key of two", {KEY_POWER}, 2, {0, 1}, 20 + 2 + 1},
      {"no key", {}, 2, {0, 0}, 20 + 1 + 1},
  };
  for (const Case& c : cases) {
    // Empties the key table again, so that the two keys added in each round land at index 0 and 1.
    config_reset();
    results_reset();
    pcba_phone = MODE_PCBA;
    add_key("Volumeup Key", KEY_VOLUMEUP);
    add_key("Power Key", KEY_POWER);
    for (int key : c.presses) op.press(key);
    int64_t start = fake_seconds();
    EXPECT_EQ(c.verdict, test_key_start()) << c.what;
    EXPECT_EQ(c.seconds, fake_seconds() - start) << c.what;
    EXPECT_EQ(c.tested[0], key_info[0].state) << c.what;
    EXPECT_EQ(c.tested[1], key_info[1].state) << c.what;
    // Labels from row 4: green once pressed, red until then.
    for (int i = 0; i < 2; i++) {
      uint32_t want = c.tested[i] ? 0x00FF00 : 0xFF0000;
      EXPECT_TRUE(screen.row_has(4 + i, want)) << c.what << " key " << i;
      // The XOR swaps the two colours: 0x00FF00 ^ 0xFFFF00 is 0xFF0000 and the other way round.
      // The row must therefore show the wanted colour and nothing of the other.
      EXPECT_FALSE(screen.row_has(4 + i, want ^ 0xFFFF00)) << c.what << " key " << i;
    }
    // In MODE_PCBA the verdict belongs in pcba_results, and the phone's slot with the same index
    // must stay at 0.
    EXPECT_EQ(c.verdict, pcba_results[3].result) << c.what;
    EXPECT_EQ(0, phone_results[3].result) << c.what;
  }
}

TEST_F(PanelTest, KeyTestWithoutKeysPassesAtOnce) {
  EXPECT_EQ(1, test_key_start());
  EXPECT_EQ(1, phone_results[3].result);
}

TEST_F(PanelTest, KeyTestIgnoresKeysQueuedBeforeItStarts) {
  add_key("Power Key", KEY_POWER);
  key_queue_push(KEY_POWER);  // e.g. the key that ended the previous screen
  // Without the stale key being dropped, the one configured key would count as pressed and the
  // verdict would be 1.
  EXPECT_EQ(2, test_key_start());
  EXPECT_EQ(0, key_info[0].state);
}

class BacklightTest : public PanelTest {
 protected:
  // A null maximum leaves that node out, which is not the same as an empty one. The three nodes
  // that are written to must exist beforehand, as the code under test reports a missing node and
  // writes nothing.
  void nodes(const char* lcd_max, const char* key_max) {
    if (lcd_max) root.write(LCD_BACKLIGHT_MAX, lcd_max);
    if (key_max) root.write(KEY_BACKLIGHT_MAX, key_max);
    root.write(LCD_BACKLIGHT, "");
    root.write(KEY_BACKLIGHT, "");
    root.write(VIBRATOR_ENABLE, "");
  }
  NodeWrites writes;
};

// Each step halves the level in whole numbers: 255, 127, 63, 31, 15 for the LCD and 100, 50, 25,
// 12, 6 for the keys. After five levels the LCD goes back to its maximum and the key light goes
// off. The time slept equals the 2500 written to the vibrator.
TEST_F(BacklightTest, VibratesAndStepsBothBacklightsDown) {
  nodes("255\n", "100\n");
  op.press(KEY_VIRTUAL_PASS);
  EXPECT_EQ(1, test_vb_bl_start());
  using W = NodeWrites::Write;
  EXPECT_EQ((std::vector<W>{{VIBRATOR_ENABLE, "2500"},
                            {LCD_BACKLIGHT, "255"},
                            {KEY_BACKLIGHT, "100"},
                            {LCD_BACKLIGHT, "127"},
                            {KEY_BACKLIGHT, "50"},
                            {LCD_BACKLIGHT, "63"},
                            {KEY_BACKLIGHT, "25"},
                            {LCD_BACKLIGHT, "31"},
                            {KEY_BACKLIGHT, "12"},
                            {LCD_BACKLIGHT, "15"},
                            {KEY_BACKLIGHT, "6"},
                            {LCD_BACKLIGHT, "255"},
                            {KEY_BACKLIGHT, "0"}}),
            writes.all());
  EXPECT_EQ(2500, op.clock().slept_ms());
  EXPECT_EQ(1, phone_results[4].result);
  EXPECT_EQ(1, phone_results[5].result);
}

// Levels keep halving down to 0: a maximum of 8 gives 8, 4, 2, 1, 0 and then 8 again for the LCD,
// while a key maximum of 4 gives 4, 2, 1, 0, 0 and a last 0. A backlight whose maximum is missing,
// unreadable or empty gets no write, not even the closing one, and the other runs as usual.
TEST_F(BacklightTest, UnknownMaximumLeavesThatBacklightAlone) {
  struct Case {
    const char* what;
    const char* lcd_max;  // NULL: no node
    bool lcd_unreadable;
    const char* key_max;
    std::vector<std::string> lcd, key;
  } cases[] = {
      {"no key backlight", "8", false, nullptr, {"8", "4", "2", "1", "0", "8"}, {}},
      {"lcd maximum unreadable", nullptr, true, "4", {}, {"4", "2", "1", "0", "0", "0"}},
      {"lcd maximum empty", "", false, "4", {}, {"4", "2", "1", "0", "0", "0"}},
  };
  for (const Case& c : cases) {
    hosttest::FixtureRoot fresh;
    // Takes over from the fixture's own recorder: self() now points here, so this round's writes
    // land in w.
    NodeWrites w;
    fresh.write(VIBRATOR_ENABLE, "");
    // Present in every round, so an empty list of LCD writes comes from the unknown maximum and
    // not from a node that could not be opened.
    fresh.write(LCD_BACKLIGHT, "");
    if (c.lcd_max) fresh.write(LCD_BACKLIGHT_MAX, c.lcd_max);
    if (c.lcd_unreadable) fresh.mkdirs(LCD_BACKLIGHT_MAX);  // read fails: EISDIR
    if (c.key_max) {
      fresh.write(KEY_BACKLIGHT_MAX, c.key_max);
      fresh.write(KEY_BACKLIGHT, "");
    }
    op.press(KEY_POWER);
    EXPECT_EQ(2, test_vb_bl_start()) << c.what;
    EXPECT_EQ(std::vector<std::string>{"2500"}, w.to(VIBRATOR_ENABLE)) << c.what;
    EXPECT_EQ(c.lcd, w.to(LCD_BACKLIGHT)) << c.what;
    EXPECT_EQ(c.key, w.to(KEY_BACKLIGHT)) << c.what;
    EXPECT_EQ(2, phone_results[5].result) << c.what;
  }
}

// The two failures have different results: a node that does not open gives -1, while one that
// opens but cannot be read, here a directory, gives 0.
TEST_F(BacklightTest, NodeHelpersReportMissingAndUnreadableNodes) {
  EXPECT_EQ(-1, max_lcd_backlight());
  EXPECT_EQ(-1, max_key_backlight());
  EXPECT_EQ(-1, enable_vibrator(10));
  root.mkdirs(KEY_BACKLIGHT_MAX);
  EXPECT_EQ(0, max_key_backlight());
  root.write(LCD_BACKLIGHT_MAX, "12345678901");
  EXPECT_EQ(12345678, max_lcd_backlight());  // at most 8 bytes are read
  en_lcd_backlight(5);                       // no node: nothing written
  EXPECT_TRUE(writes.all().empty());
}

TEST_F(PanelTest, LedsBlinkBlueRedGreenUntilTheVerdict) {
  for (const char* led : {LED_RED, LED_GREEN, LED_BLUE}) root.write(led, "");
  NodeWrites writes;
  hosttest::ThreadEnd worker;  // the thread that writes the LEDs
  // The hook runs on whichever thread is writing, so it is the LED worker that gets watched and
  // not the test's thread.
  writes.before_write([&] { worker.watch_this_thread(); });
  // Answer once the LEDs went round more than once.
  op.press_when(KEY_VIRTUAL_FAIL, [&] { return writes.count() >= 8; });
  EXPECT_EQ(2, test_led_start());
  EXPECT_EQ(2, phone_results[44].result);
  // No blink after the handler returned: its worker was joined.
  EXPECT_TRUE(worker.ended());

  std::vector<NodeWrites::Write> all = writes.all();
  ASSERT_GE(all.size(), 8u);
  ASSERT_EQ(0u, all.size() % 2);  // the worker ends with its LED off
  const char* order[] = {LED_BLUE, LED_RED, LED_GREEN};
  for (size_t i = 0; i < all.size(); i++) {
    // Writes come in pairs, on and then off, so i / 2 numbers the LED turns and the remainder by 3
    // picks the LED: writes 6 and 7 are turn 3, which is blue again.
    EXPECT_EQ(order[(i / 2) % 3], all[i].path) << i;
    EXPECT_EQ(i % 2 ? "0" : "200", all[i].text) << i;
  }
  // Each LED stays on for half a second, after the worker's first half
  // second and the handler's 10 ms.
  EXPECT_EQ(10 + 500 + 500 * (int64_t)(all.size() / 2), op.clock().slept_ms());
}

// The LED screen, frame by frame: the title and the green notice in text row
// 2 stay; each LED's message is drawn in its own colour in text row 6 from
// column 13 (x 234 on a 720-pixel screen) and cleared before the next.
TEST_F(PanelTest, LedScreenShowsItsRowsInTheirColours) {
  using inktest::box;
  using inktest::text_box;
  const uint32_t kBackground = 0x21101C, kTitleText = 0xEBD6E4, kBlue = 0x0000FF, kRed = 0xFF0000,
                 kGreen = 0x00FF00;
  const int w = MemoryScreen::kWidth;
  // Text row r has its bottom edge at 35 (r - 1) + 69; clearing row 6 fills
  // y 210 to 244.
  const int kRow2Bottom = 104, kRow6Bottom = 244, kRow6Clear = 245;
  struct frame {
    box title, notice;
    uint32_t message_colour = 0;  // 0: row 6 holds only background
    box message;
    int row6_stray = 0;  // pixels of row 6 neither background nor the message colour
  };
  std::vector<frame> frames;
  // Measures the surface during the flip and keeps just the numbers, since later drawing changes
  // the pixels.
  screen.on_flip([&](const gr_surface* s) {
    frame f;
    f.title = inktest::colour_box(s, kTitleText, 0, 0, w, 70);
    f.notice = inktest::colour_box(s, kGreen, 0, kRow2Bottom - 35, w, kRow2Bottom);
    // If two message colours were in the row at once, the later one in this list would win and the
    // pixels of the other would count as stray, so a message drawn over an uncleared one is
    // caught.
    for (uint32_t c : {kBlue, kRed, kGreen}) {
      box b = inktest::colour_box(s, c, 0, kRow6Bottom - 35, w, kRow6Clear);
      if (!b.empty()) f.message_colour = c, f.message = b;
    }
    // The number of pixels looked at: 245 - 209 = 36 lines of 720 pixels, 25920 in all. What
    // remains after taking off background and message pixels must be 0.
    const int band = w * (kRow6Clear - (kRow6Bottom - 35));
    f.row6_stray = band - inktest::colour_count(s, kBackground, 0, kRow6Bottom - 35, w, kRow6Clear);
    if (f.message_colour != 0) {
      f.row6_stray -=
          inktest::colour_count(s, f.message_colour, 0, kRow6Bottom - 35, w, kRow6Clear);
    }
    frames.push_back(f);
  });

  for (const char* led : {LED_RED, LED_GREEN, LED_BLUE}) root.write(led, "");
  NodeWrites writes;
  op.press_when(KEY_VIRTUAL_FAIL, [&] {
    return writes.count() >= 8;  // blue, red, green, then blue again
  });
  EXPECT_EQ(2, test_led_start());
  // The callback writes to frames, a local of this test, while the screen belongs to the fixture
  // and lives longer. It is removed before frames goes away.
  screen.on_flip(nullptr);

  const struct {
    uint32_t colour;
    const char* text;
  } messages[] = {{kBlue, "The Blue LED is Blinking"},
                  {kRed, "The Red LED is Blinking"},
                  {kGreen, "The Green LED is Blinking"}};
  const box title = text_box("> Test LED", 0, 52);
  const box notice = text_box("The LED is Flickering!", 0, kRow2Bottom);
  // Row 6 as it changes from frame to frame: empty, then each message
  // followed by an empty row; the handler's own flips repeat a state.
  std::vector<uint32_t> states;
  for (size_t i = 0; i < frames.size(); i++) {
    const frame& f = frames[i];
    EXPECT_EQ(f.title, title) << "frame " << i;
    EXPECT_EQ(f.notice, notice) << "frame " << i;
    EXPECT_EQ(f.row6_stray, 0) << "frame " << i;
    // Repeated frames with the same state are folded into one, so the list shows changes only and
    // does not depend on how many flips each message took.
    if (states.empty() || states.back() != f.message_colour) states.push_back(f.message_colour);
    if (f.message_colour == 0) continue;
    for (const auto& m : messages) {
      if (m.colour == f.message_colour) {
        EXPECT_EQ(f.message, text_box(m.text, 13 * 18, kRow6Bottom)) << "frame " << i;
      }
    }
  }
  // One empty state at the start and then two for each message, shown and cleared: 1 + 4 * 2 = 9.
  // Ending on a cleared row makes the count odd.
  ASSERT_GE(states.size(), 9u) << "at least four messages, each cleared";
  EXPECT_EQ(1u, states.size() % 2) << "the last message was cleared";
  for (size_t i = 0; i < states.size(); i++) {
    // Even places are the empty row and odd places a message: state 7 gives 7 / 2 = 3, and 3 % 3 =
    // 0 is blue again.
    EXPECT_EQ(states[i], i % 2 ? messages[(i / 2) % 3].colour : 0u) << "row 6 state " << i;
  }
}

}  // namespace
