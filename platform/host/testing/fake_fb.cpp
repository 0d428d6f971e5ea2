#include "platform/host/testing/fake_fb.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>

#include "platform/host/devpath.h"

namespace hosttest {

FakeFramebuffer::FakeFramebuffer(const FakeFbConfig& c) {
  var_.xres = var_.xres_virtual = c.xres;
  var_.yres = c.yres;
  var_.yres_virtual = c.yres * (c.screens ? c.screens : 1);
  var_.bits_per_pixel = c.bits_per_pixel;
  var_.red = {0, 8, 0};
  var_.green = {8, 8, 0};
  var_.blue = {16, 8, 0};
  fix_.line_length = c.line_length ? c.line_length : c.xres * c.bits_per_pixel / 8;
  fix_.smem_len = c.smem_len ? c.smem_len : fix_.line_length * c.yres * c.screens;
  snprintf(fix_.id, sizeof(fix_.id), "fakefb");
}

std::shared_ptr<FakeFramebuffer> FakeFramebuffer::install(FakeKernel& kernel,
                                                          const FakeFbConfig& config) {
  auto fb = std::make_shared<FakeFramebuffer>(config);
  kernel.add("/dev/graphics/fb0", fb);
  char path[PATH_MAX];
  dev_path(path, sizeof(path), "/dev/graphics/fb0");
  fb->file_ = path;
  if (truncate(path, fb->fix_.smem_len) != 0) return nullptr;
  return fb;
}

void FakeFramebuffer::fail_ioctl(unsigned long request, int err) {
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.push_back({request, err});
}

void FakeFramebuffer::set_on_show(std::function<void(int screen)> on_show) {
  std::lock_guard<std::mutex> lock(mutex_);
  on_show_ = std::move(on_show);
}

std::vector<uint32_t> FakeFramebuffer::shown_offsets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shown_;
}

std::vector<int> FakeFramebuffer::blanks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blanks_;
}

std::vector<uint8_t> FakeFramebuffer::memory() const {
  std::vector<uint8_t> bytes(fix_.smem_len);
  int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  ssize_t n = pread(fd, bytes.data(), bytes.size(), 0);
  ::close(fd);
  bytes.resize(n > 0 ? (size_t)n : 0);
  return bytes;
}

uint32_t FakeFramebuffer::pixel(int screen, int x, int y) const {
  size_t at =
      (size_t)screen * fix_.line_length * var_.yres + (size_t)y * fix_.line_length + (size_t)x * 4;
  uint32_t v = 0;
  int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  if (pread(fd, &v, sizeof(v), (off_t)at) != (ssize_t)sizeof(v)) v = 0;
  ::close(fd);
  return v;
}

int FakeFramebuffer::open(const std::string& host_path, int flags) {
  return ::open(host_path.c_str(), (flags & ~O_CREAT) | O_CLOEXEC);
}

int FakeFramebuffer::ioctl(int fd, unsigned long request, void* arg) {
  std::function<void(int)> on_show;
  int screen = 0;
  int rc = locked_ioctl(fd, request, arg, &on_show, &screen);
  if (rc == 0 && on_show) on_show(screen);
  return rc;
}

int FakeFramebuffer::locked_ioctl(int fd, unsigned long request, void* arg,
                                  std::function<void(int)>* on_show, int* screen) {
  (void)fd;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& f : failures_) {
    if (f.first == request) {
      errno = f.second;
      return -1;
    }
  }
  switch (request) {
    case FBIOGET_VSCREENINFO: memcpy(arg, &var_, sizeof(var_)); return 0;
    case FBIOGET_FSCREENINFO: memcpy(arg, &fix_, sizeof(fix_)); return 0;
    case FBIOPUT_VSCREENINFO:
    case FBIOPAN_DISPLAY: {
      const fb_var_screeninfo* v = (const fb_var_screeninfo*)arg;
      if (v->yoffset + var_.yres > var_.yres_virtual) {
        errno = EINVAL;
        return -1;
      }
      var_.yoffset = v->yoffset;
      shown_.push_back(v->yoffset);
      *on_show = on_show_;
      *screen = var_.yres ? (int)(v->yoffset / var_.yres) : 0;
      return 0;
    }
    case FBIOBLANK: blanks_.push_back((int)(intptr_t)arg); return 0;
    default: errno = ENOTTY; return -1;
  }
}

}  // namespace hosttest
