// The framebuffer backend over a framebuffer file with a fake driver.
#include "display/fbdev.h"

#include <linux/fb.h>
#include <string.h>

#include "display/tests/device_fixture.h"
#include "platform/host/testing/fake_fb.h"

using hosttest::FakeFbConfig;
using hosttest::FakeFramebuffer;

namespace {

// Runs the framebuffer backend against a fake fb0 and checks both what the backend returns and
// what the fake recorded: screen memory, display offsets and blanking calls. Each test installs a
// fake of the wanted geometry, then calls init for a surface to draw on, and flip to show it and
// get the next surface. With two screens of memory the surfaces alternate between them; with one,
// drawing goes to separate memory that flip copies across. The fake has to be in place before
// init, which opens the device.
class FbdevTest : public DeviceTest {
 protected:
  // Runs after every test, so exit is also called when init failed or the test has already called
  // exit itself. The base fixture is destroyed only after this body.
  ~FbdevTest() override { backend->exit(backend); }

  std::shared_ptr<FakeFramebuffer> install(const FakeFbConfig& config) {
    fb = FakeFramebuffer::install(kernel, config);
    return fb;
  }

  // Fills every pixel of a surface with one value.
  static void paint(gr_surface* s, uint32_t value) {
    // Steps by row_bytes, so padding at the end of a row is left alone.
    for (int y = 0; y < s->height; y++) {
      for (int x = 0; x < s->width; x++) memcpy(s->data + y * s->row_bytes + x * 4, &value, 4);
    }
  }

  gr_backend* backend = fbdev_backend();
  std::shared_ptr<FakeFramebuffer> fb;
};

TEST_F(FbdevTest, DoubleBufferedInitShowsBufferZeroAndDrawsIntoBufferOne) {
  install({64, 48, 32, 0, 2, 0});
  gr_surface* s = backend->init(backend);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, 64);
  EXPECT_EQ(s->height, 48);
  EXPECT_EQ(s->row_bytes, 256);
  EXPECT_EQ(s->pixel_bytes, 4);
  EXPECT_EQ(fb->shown_offsets(), std::vector<uint32_t>({0}));
  EXPECT_EQ(fb->blanks(), std::vector<int>({FB_BLANK_POWERDOWN, FB_BLANK_UNBLANK}));

  paint(s, 0x11111111);
  EXPECT_EQ(fb->pixel(1, 63, 47), 0x11111111u) << "buffer 1 is mapped screen memory";
  EXPECT_EQ(fb->pixel(0, 0, 0), 0u);
}

TEST_F(FbdevTest, DoubleBufferedFlipShowsTheFrameJustDrawnAndSwaps) {
  install({64, 48, 32, 0, 2, 0});
  gr_surface* first = backend->init(backend);
  ASSERT_NE(first, nullptr);
  // The show listener (the host runner's frame dump) sees each frame drawn.
  std::vector<std::pair<int, uint32_t>> shown;
  // Installed after init, so init's own display of buffer 0 is not recorded. The pixel is read at
  // the moment of showing, which proves the frame was complete by then.
  fb->set_on_show([&](int screen) { shown.push_back({screen, fb->pixel(screen, 10, 10)}); });
  paint(first, 0xAAAAAAAA);
  gr_surface* second = backend->flip(backend);
  ASSERT_NE(second, first);
  paint(second, 0xBBBBBBBB);
  gr_surface* third = backend->flip(backend);
  EXPECT_EQ(third, first);
  EXPECT_EQ(fb->shown_offsets(), std::vector<uint32_t>({0, 48, 0}));
  EXPECT_EQ(shown, (std::vector<std::pair<int, uint32_t>>{{1, 0xAAAAAAAAu}, {0, 0xBBBBBBBBu}}));
  EXPECT_EQ(fb->pixel(1, 10, 10), 0xAAAAAAAAu);
  EXPECT_EQ(fb->pixel(0, 10, 10), 0xBBBBBBBBu);
}

TEST_F(FbdevTest, NoCopyFlipsKeepDrawingIntoTheShownBuffer) {
  install({64, 48, 32, 0, 2, 0});
  gr_surface* s = backend->init(backend);
  ASSERT_NE(s, nullptr);
  // The flag is global, so it is set only after the ASSERT, which could otherwise return with it
  // still on.
  gr_flip_nocopy_flag.store(1);
  EXPECT_EQ(backend->flip(backend), s);
  EXPECT_EQ(backend->flip(backend), s);
  EXPECT_EQ(fb->shown_offsets(), std::vector<uint32_t>({0, 48, 48}));

  // Clearing the flag swaps again from the buffer being shown.
  gr_flip_nocopy_flag.store(0);
  gr_surface* next = backend->flip(backend);
  EXPECT_NE(next, s);
  EXPECT_EQ(fb->shown_offsets().back(), 48u);
}

TEST_F(FbdevTest, SingleBufferedFlipCopiesEveryRowIncludingPadding) {
  // One screen of memory, rows padded to 300 bytes.
  install({64, 48, 32, 300, 1, 0});
  gr_surface* s = backend->init(backend);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->row_bytes, 300);
  std::vector<uint8_t> before = fb->memory();
  ASSERT_EQ(before.size(), 300u * 48);
  // The step of 7 makes neighbouring bytes differ, and each 300-byte row starts 52 higher (2100
  // modulo 256) than the last, so a shifted or skipped row shows up. Bytes 256 to 299 of a row are
  // padding.
  for (size_t i = 0; i < 300u * 48; i++) s->data[i] = (uint8_t)(i * 7 + 3);
  EXPECT_EQ(fb->memory(), before) << "drawing goes to memory until the flip";

  EXPECT_EQ(backend->flip(backend), s);
  std::vector<uint8_t> after = fb->memory();
  ASSERT_EQ(after.size(), 300u * 48);
  EXPECT_EQ(0, memcmp(after.data(), s->data, after.size()));
  EXPECT_TRUE(fb->shown_offsets().empty());
}

TEST_F(FbdevTest, RefusesFramebuffersDrawingWouldOverrun) {
  // The short memory case has 12032 bytes, one 256-byte row below the 12288 a screen needs. The
  // short row case has 200 bytes where 64 pixels take 256.
  struct Case {
    const char* what;
    FakeFbConfig config;
    const char* log;
  } cases[] = {
      {"16 bits per pixel", {64, 48, 16, 0, 2, 0}, "16 bits per pixel"},
      {"24 bits per pixel", {64, 48, 24, 0, 2, 0}, "24 bits per pixel"},
      {"memory below one screen", {64, 48, 32, 0, 1, 64 * 4 * 47}, "less than one 64x48 screen"},
      {"rows shorter than the width", {64, 48, 32, 200, 1, 0}, "less than one 64x48 screen"},
      // 4096 rows of 1 MiB: 4 GiB, which a 32-bit size would wrap to 0.
      {"screen size past 32 bits", {64, 4096, 32, 1u << 20, 1, 4096}, "less than one 64x4096"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    install(c.config);
    EXPECT_EQ(backend->init(backend), nullptr);
    EXPECT_TRUE(log.contains(c.log)) << log.dump();
    EXPECT_EQ(kernel.open_node_count(), 0) << "fb0 is closed again";
  }
}

TEST_F(FbdevTest, InitFailsWhenTheDeviceCannotBeOpened) {
  kernel.fail_open("/dev/graphics/fb0", ENOENT);
  EXPECT_EQ(backend->init(backend), nullptr);
}

TEST_F(FbdevTest, InitFailsAndClosesWhenTheScreenInfoCannotBeRead) {
  // Fails one of the two queries at a time, since each has its own way out of init that must close
  // the device.
  for (unsigned long request : {FBIOGET_FSCREENINFO, FBIOGET_VSCREENINFO}) {
    install({64, 48, 32, 0, 2, 0})->fail_ioctl(request, EIO);
    EXPECT_EQ(backend->init(backend), nullptr);
    EXPECT_EQ(kernel.open_node_count(), 0);
  }
}

TEST_F(FbdevTest, ExitReleasesTheDeviceAndInitWorksAgain) {
  install({64, 48, 32, 0, 1, 0});
  ASSERT_NE(backend->init(backend), nullptr);
  backend->exit(backend);
  EXPECT_EQ(kernel.open_node_count(), 0);
  gr_surface* s = backend->init(backend);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, 64);
}

}  // namespace
