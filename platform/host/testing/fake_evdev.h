// A fake evdev device: the test writes input events, the code under test
// opens the node and reads them. As with evdev, every open descriptor gets
// its own copy of each event sent while it is open. Answers EVIOCGNAME and
// EVIOCGABS; can hang up (POLLHUP) or fail its reads.
#pragma once

#include <linux/input.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "platform/host/testing/fake_kernel.h"

namespace hosttest {

class FakeEvdev : public FakeNode {
 public:
  FakeEvdev();
  ~FakeEvdev() override;

  // Registers the node at device_path ("/dev/input/event0").
  static std::shared_ptr<FakeEvdev> install(FakeKernel& kernel, const std::string& device_path);

  // The name EVIOCGNAME answers with; without one EVIOCGNAME fails.
  void set_name(const std::string& name);
  // Range EVIOCGABS answers with for an axis (ABS_MT_POSITION_X, ...).
  void set_abs(int axis, int minimum, int maximum);
  // A multi-touch screen: both position axes 0..max.
  void set_touch_range(int max_x, int max_y);

  // Queues an event for every open descriptor.
  void send(int type, int code, int value);
  // Writes raw bytes (for short events).
  void send_bytes(const void* bytes, size_t n);
  // Ends the input: readers open now and later see end of input and POLLHUP.
  void hang_up();
  // Waits until at least n descriptors were opened in all (up to 10 s of
  // real time); false when they were not.
  bool wait_opens(int n) const;
  // Descriptors open now.
  int open_count() const;
  // Reads fail with err from now on (0: normal reads).
  void fail_reads(int err);
  // The descriptor the last open handed out (-1 before any).
  int last_fd() const;

  int open(const std::string& host_path, int flags) override;
  int ioctl(int fd, unsigned long request, void* arg) override;
  ssize_t read(int fd, void* buf, size_t count) override;
  void closed(int fd) override;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable opened_;
  std::map<int, int> writers_;  // by the reader's descriptor
  bool hung_up_ = false;
  int opens_ = 0;
  bool has_name_ = false;
  std::string name_;
  std::map<int, input_absinfo> abs_;
  int read_error_ = 0;
  int last_fd_ = -1;
};

}  // namespace hosttest
