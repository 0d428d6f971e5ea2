#include "platform/host/testing/fake_evdev.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <stdexcept>

namespace hosttest {

FakeEvdev::FakeEvdev() = default;

FakeEvdev::~FakeEvdev() {
  for (auto& w : writers_) close(w.second);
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
  if (hung_up_) throw std::runtime_error("fake evdev: send after hang-up");
  for (auto& w : writers_) {
    // A reader that was closed behind the table's back only loses the event.
    ssize_t sent = ::send(w.second, bytes, n, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0 && sent != (ssize_t)n) throw std::runtime_error("fake evdev: short write");
  }
}

void FakeEvdev::hang_up() {
  std::lock_guard<std::mutex> lock(mutex_);
  hung_up_ = true;
  for (auto& w : writers_) close(w.second);
  writers_.clear();
}

bool FakeEvdev::wait_opens(int n) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return opened_.wait_for(lock, std::chrono::seconds(10), [&] { return opens_ >= n; });
}

int FakeEvdev::open_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return (int)writers_.size();
}

void FakeEvdev::fail_reads(int err) {
  std::lock_guard<std::mutex> lock(mutex_);
  read_error_ = err;
}

int FakeEvdev::open(const std::string&, int) {
  std::lock_guard<std::mutex> lock(mutex_);
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return -1;
  // The reader never writes; a descriptor below 3 would be taken for a
  // standard stream.
  int reader = fcntl(fds[0], F_DUPFD_CLOEXEC, 3);
  close(fds[0]);
  if (reader < 0) {
    close(fds[1]);
    return -1;
  }
  if (hung_up_) {
    close(fds[1]);
  } else {
    writers_[reader] = fds[1];
  }
  last_fd_ = reader;
  opens_++;
  opened_.notify_all();
  return reader;
}

void FakeEvdev::closed(int fd) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = writers_.find(fd);
  if (it == writers_.end()) return;
  close(it->second);
  writers_.erase(it);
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
