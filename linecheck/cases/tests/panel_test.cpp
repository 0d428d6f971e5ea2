// Key, LCD, LED, vibrator and backlight tests against fixture sysfs nodes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/config.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/panel_nodes.h"
#include "cases/tests/ui_script.h"
#include "platform/host/devpath.h"
#include "platform/host/kernel.h"
#include "platform/host/testing/fixture.h"

namespace {

// Records every write through the kernel-call table as (device path, text).
class NodeWrites {
 public:
  NodeWrites() {
    self() = this;
    ops_ = *kernel_libc_ops();
    ops_.open = open;
    ops_.write = write;
    kernel_set_ops(&ops_);
  }
  ~NodeWrites() {
    kernel_set_ops(nullptr);
    self() = nullptr;
  }
  struct Write {
    std::string path, text;
    bool operator==(const Write& o) const { return path == o.path && text == o.text; }
  };
  std::vector<Write> all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writes_;
  }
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

 private:
  static NodeWrites*& self() {
    static NodeWrites* w;
    return w;
  }
  static int open(const char* path, int flags, mode_t mode) {
    int fd = kernel_libc_ops()->open(path, flags, mode);
    if (fd >= 0) {
      std::lock_guard<std::mutex> lock(self()->mutex_);
      self()->paths_[fd] = std::string(path).substr(strlen(dev_root()));
    }
    return fd;
  }
  static ssize_t write(int fd, const void* buf, size_t count) {
    ssize_t n = kernel_libc_ops()->write(fd, buf, count);
    std::lock_guard<std::mutex> lock(self()->mutex_);
    self()->writes_.push_back({self()->paths_[fd], std::string((const char*)buf, count)});
    return n;
  }
  struct kernel_ops ops_;
  mutable std::mutex mutex_;
  std::map<int, std::string> paths_;
  std::vector<Write> writes_;
};

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset();
    results_reset();
    pcba_phone = MODE_PHONE;
  }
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
    int flips = screen.flips();
    op.press(c.key);
    EXPECT_EQ(c.result, test_lcd());
    EXPECT_EQ(c.result, phone_results[0].result);
    std::vector<uint32_t> centres = screen.centres();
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
      EXPECT_FALSE(screen.row_has(4 + i, want ^ 0xFFFF00)) << c.what << " key " << i;
    }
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
  EXPECT_EQ(2, test_key_start());
  EXPECT_EQ(0, key_info[0].state);
}

class BacklightTest : public PanelTest {
 protected:
  void nodes(const char* lcd_max, const char* key_max) {
    if (lcd_max) root.write(LCD_BACKLIGHT_MAX, lcd_max);
    if (key_max) root.write(KEY_BACKLIGHT_MAX, key_max);
    root.write(LCD_BACKLIGHT, "");
    root.write(KEY_BACKLIGHT, "");
    root.write(VIBRATOR_ENABLE, "");
  }
  NodeWrites writes;
};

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
    NodeWrites w;
    fresh.write(VIBRATOR_ENABLE, "");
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
  // Answer once the LEDs went round more than once.
  op.press_when(KEY_VIRTUAL_FAIL, [&] { return writes.count() >= 8; });
  EXPECT_EQ(2, test_led_start());
  EXPECT_EQ(2, phone_results[44].result);

  std::vector<NodeWrites::Write> all = writes.all();
  ASSERT_GE(all.size(), 8u);
  ASSERT_EQ(0u, all.size() % 2);  // the worker ends with its LED off
  const char* order[] = {LED_BLUE, LED_RED, LED_GREEN};
  for (size_t i = 0; i < all.size(); i++) {
    EXPECT_EQ(order[(i / 2) % 3], all[i].path) << i;
    EXPECT_EQ(i % 2 ? "0" : "200", all[i].text) << i;
  }
  // Each LED stays on for half a second, after the worker's first half
  // second and the handler's 10 ms.
  EXPECT_EQ(10 + 500 + 500 * (int64_t)(all.size() / 2), op.clock().slept_ms());
  // No blink after the handler returned: the worker was joined.
  size_t done = writes.count();
  usleep(20000);
  EXPECT_EQ(done, writes.count());
}

}  // namespace
