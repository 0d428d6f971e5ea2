// A fake voice trigger chip behind the kernel-call table: records what is
// written to it ("0", "1", the firmware image), answers the image's write
// with a scripted result, serves wake-up bytes to its reader, and answers a
// pending read with 0 at the stop request, or never.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/host/testing/fake_kernel.h"

namespace hosttest {

class FakeTrigger : public FakeNode {
 public:
  static std::shared_ptr<FakeTrigger> install(FakeKernel& kernel);
  ~FakeTrigger() override;

  // Result of writes longer than one byte: -1 fails them with EIO; the
  // default takes every byte.
  void set_image_result(ssize_t result);
  // Whether the stop request answers the reader (default yes), and the
  // stop's own result (0, or -1 with EIO).
  void set_answers_stop(bool answers);
  void fail_stop(bool fail);
  // Reports a byte to the reader (1: a recognition): now, or at the next
  // open while the chip is closed.
  void report(unsigned char byte);

  // Everything written, one entry a write; the stop requests as "stop".
  std::vector<std::string> writes() const;
  int stops() const;
  int open_count() const;

  int open(const std::string& host_path, int flags) override;
  ssize_t write(int fd, const void* buf, size_t count) override;
  int ioctl(int fd, unsigned long request, void* arg) override;
  void closed(int fd) override;

 private:
  mutable std::mutex mutex_;
  int report_fd_ = -1;   // writing end of the reader's pipe
  std::string pending_;  // reports made while closed
  ssize_t image_result_ = -2;
  bool answers_stop_ = true;
  bool fail_stop_ = false;
  std::vector<std::string> writes_;
  int stops_ = 0;
  int open_ = 0;
};

}  // namespace hosttest
