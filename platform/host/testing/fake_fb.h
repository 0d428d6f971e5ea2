// A fake framebuffer driver over a regular file (mmap of the file is the
// screen memory). Answers FBIOGET_VSCREENINFO, FBIOGET_FSCREENINFO,
// FBIOPUT_VSCREENINFO and FBIOPAN_DISPLAY (recording the offsets shown) and
// FBIOBLANK (recording the modes).
#pragma once

#include <linux/fb.h>
#include <stdint.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/testing/fake_kernel.h"

namespace hosttest {

struct FakeFbConfig {
  uint32_t xres = 64;
  uint32_t yres = 48;
  uint32_t bits_per_pixel = 32;
  uint32_t line_length = 0;  // 0: xres * bits_per_pixel / 8
  uint32_t screens = 2;      // screens the memory holds
  uint32_t smem_len = 0;     // 0: line_length * yres * screens
};

class FakeFramebuffer : public FakeNode {
 public:
  explicit FakeFramebuffer(const FakeFbConfig& config);

  // Registers the node at /dev/graphics/fb0 and makes its memory file.
  static std::shared_ptr<FakeFramebuffer> install(FakeKernel& kernel, const FakeFbConfig& config);

  // Makes one ioctl request fail with err.
  void fail_ioctl(unsigned long request, int err);
  // Called with the screen number on every FBIOPUT_VSCREENINFO and
  // FBIOPAN_DISPLAY that shows one, on the caller's thread, after the
  // request is recorded and outside the fake's lock.
  void set_on_show(std::function<void(int screen)> on_show);
  // Host path of the screen memory file.
  const std::string& file() const { return file_; }

  const fb_fix_screeninfo& fix() const { return fix_; }
  // yoffset of every FBIOPUT_VSCREENINFO / FBIOPAN_DISPLAY, in order.
  std::vector<uint32_t> shown_offsets() const;
  // FBIOBLANK modes, in order.
  std::vector<int> blanks() const;
  // Bytes of the screen memory (read from the file).
  std::vector<uint8_t> memory() const;
  // One 4-byte pixel of screen n (n = 0 at offset 0, 1 after yres rows).
  uint32_t pixel(int screen, int x, int y) const;

  int open(const std::string& host_path, int flags) override;
  int ioctl(int fd, unsigned long request, void* arg) override;

 private:
  // The request under the lock; a shown screen hands back the listener.
  int locked_ioctl(int fd, unsigned long request, void* arg, std::function<void(int)>* on_show,
                   int* screen);

  mutable std::mutex mutex_;
  std::string file_;
  fb_var_screeninfo var_{};
  fb_fix_screeninfo fix_{};
  std::vector<uint32_t> shown_;
  std::vector<int> blanks_;
  std::vector<std::pair<unsigned long, int>> failures_;
  std::function<void(int)> on_show_;
};

}  // namespace hosttest
