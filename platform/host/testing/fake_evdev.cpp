#include "platform/host/testing/fake_evdev.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <stdexcept>

namespace hosttest {

FakeEvdev::FakeEvdev() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  read_fd_ = fds[0];
  write_fd_ = fds[1];
}

FakeEvdev::~FakeEvdev() {
  if (read_fd_ >= 0) close(read_fd_);
  if (write_fd_ >= 0) close(write_fd_);
}

std::shared_ptr<FakeEvdev> FakeEvdev::install(FakeKernel& kernel, const std::string& device_path) {
  auto dev = std::make_shared<FakeEvdev>();
  kernel.add(device_path, dev);
  return dev;
}

void FakeEvdev::set_name(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  has_name_ = true;
  name_ = name;
}

void FakeEvdev::set_abs(int axis, int minimum, int maximum) {
  std::lock_guard<std::mutex> lock(mutex_);
  input_absinfo info{};
  info.minimum = minimum;
  info.maximum = maximum;
  abs_[axis] = info;
}

void FakeEvdev::set_touch_range(int max_x, int max_y) {
  set_abs(ABS_MT_POSITION_X, 0, max_x);
  set_abs(ABS_MT_POSITION_Y, 0, max_y);
}

void FakeEvdev::send(int type, int code, int value) {
  input_event ev{};
  ev.type = (__u16)type;
  ev.code = (__u16)code;
  ev.value = value;
  send_bytes(&ev, sizeof(ev));
}

void FakeEvdev::send_bytes(const void* bytes, size_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (write_fd_ < 0 || write(write_fd_, bytes, n) != (ssize_t)n) {
    throw std::runtime_error("fake evdev write failed");
  }
}

void FakeEvdev::hang_up() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (write_fd_ >= 0) close(write_fd_);
  write_fd_ = -1;
}

void FakeEvdev::fail_reads(int err) {
  std::lock_guard<std::mutex> lock(mutex_);
  read_error_ = err;
}

int FakeEvdev::open(const std::string&, int) {
  std::lock_guard<std::mutex> lock(mutex_);
  last_fd_ = fcntl(read_fd_, F_DUPFD_CLOEXEC, 3);
  return last_fd_;
}

int FakeEvdev::last_fd() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_fd_;
}

int FakeEvdev::ioctl(int, unsigned long request, void* arg) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (_IOC_TYPE(request) == 'E' && _IOC_NR(request) == 0x06 && _IOC_DIR(request) == _IOC_READ) {
    // EVIOCGNAME(len): as the kernel, the name and its NUL as far as they fit.
    if (!has_name_) {
      errno = ENOTTY;
      return -1;
    }
    size_t len = _IOC_SIZE(request);
    size_t n = std::min(len, name_.size() + 1);
    memcpy(arg, name_.c_str(), n);
    return (int)n;
  }
  if (_IOC_TYPE(request) == 'E' && _IOC_NR(request) >= 0x40 && _IOC_NR(request) < 0x40 + ABS_CNT &&
      _IOC_DIR(request) == _IOC_READ) {
    auto it = abs_.find((int)(_IOC_NR(request) - 0x40));
    if (it == abs_.end()) {
      memset(arg, 0, sizeof(input_absinfo));  // an axis the device lacks reads as 0..0
      return 0;
    }
    memcpy(arg, &it->second, sizeof(input_absinfo));
    return 0;
  }
  errno = ENOTTY;
  return -1;
}

ssize_t FakeEvdev::read(int fd, void* buf, size_t count) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_error_ != 0) {
      errno = read_error_;
      return -1;
    }
  }
  return ::read(fd, buf, count);
}

}  // namespace hosttest
