/*
 * Stands in for the trigger device by giving its opener the reading end of a pipe and keeping the
 * writing end, so that a wake-up is one byte in that pipe. Bytes reported while the device is
 * closed collect in pending_ and go out at the next open. Writes and stop requests land in one
 * ordered list for the test to read back, under the same mutex as the scripted results.
 */
#include "platform/host/testing/fake_trigger.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "vendor/soundtrigger_chip.h"

namespace hosttest {

std::shared_ptr<FakeTrigger> FakeTrigger::install(FakeKernel& kernel) {
  auto node = std::make_shared<FakeTrigger>();
  kernel.add(SOUNDTRIGGER_DEVICE, node);
  return node;
}

FakeTrigger::~FakeTrigger() {
  if (report_fd_ >= 0) ::close(report_fd_);
}

void FakeTrigger::set_image_result(ssize_t result) {
  std::lock_guard<std::mutex> lock(mutex_);
  image_result_ = result;
}

void FakeTrigger::set_answers_stop(bool answers) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_stop_ = answers;
}

void FakeTrigger::fail_stop(bool fail) {
  std::lock_guard<std::mutex> lock(mutex_);
  fail_stop_ = fail;
}

void FakeTrigger::report(unsigned char byte) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Never into a pipe whose reader is gone (that would raise SIGPIPE).
  if (open_ > 0 && report_fd_ >= 0) {
    (void)!::write(report_fd_, &byte, 1);
  } else {
    pending_ += (char)byte;
  }
}

std::vector<std::string> FakeTrigger::writes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writes_;
}

int FakeTrigger::stops() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stops_;
}

int FakeTrigger::open_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

// The descriptor is the reading end of a pipe: reads and polls see the
// reported bytes.
int FakeTrigger::open(const std::string&, int) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  // A new open replaces the pipe: a reader still on the old one gets end-of-file, and bytes it
  // left unread are not carried over.
  if (report_fd_ >= 0) ::close(report_fd_);
  report_fd_ = ends[1];
  open_++;
  if (!pending_.empty()) (void)!::write(report_fd_, pending_.data(), pending_.size());
  pending_.clear();
  return ends[0];
}

ssize_t FakeTrigger::write(int, const void* buf, size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  writes_.emplace_back(static_cast<const char*>(buf), count);
  // -2 stands for taking everything. With a result of 100, a 4096-byte image returns 100, a short
  // write, while one-byte writes still succeed.
  if (count <= 1 || image_result_ == -2) return (ssize_t)count;
  if (image_result_ < 0) {
    errno = EIO;
    return -1;
  }
  return image_result_;
}

int FakeTrigger::ioctl(int, unsigned long request, void*) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (request != SOUNDTRIGGER_IOCTL_STOP) {
    errno = ENOTTY;
    return -1;
  }
  stops_++;
  writes_.push_back("stop");
  // The zero goes out before fail_stop_ is looked at, so a stop that fails with EIO still wakes
  // the reader.
  if (answers_stop_ && open_ > 0 && report_fd_ >= 0) {
    unsigned char zero = 0;
    (void)!::write(report_fd_, &zero, 1);
  }
  if (fail_stop_) {
    errno = EIO;
    return -1;
  }
  return 0;
}

void FakeTrigger::closed(int) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The writing end stays open until the next open or the destructor; once open_ is 0, reports go
  // to pending_ instead.
  open_--;
}

}  // namespace hosttest
