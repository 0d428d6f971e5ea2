// A fake FM radio driver behind the kernel-call table: decodes the five
// requests of vendor/fm_driver.h, records each request with the record it
// was given, and answers a scripted frequency and signal strength or fails a
// request.
#pragma once

#include <stdint.h>

#include <map>
#include <mutex>
#include <vector>

#include "platform/host/testing/fake_kernel.h"

namespace hosttest {

class FakeFm : public FakeNode {
 public:
  struct Request {
    unsigned long request;
    std::vector<uint8_t> record;  // the 8 bytes as given
  };

  static std::shared_ptr<FakeFm> install(FakeKernel& kernel);

  void set_station(int frequency, int32_t strength);
  // Requests of this number fail with err (0: succeed again).
  void fail(unsigned long request, int err);

  std::vector<Request> requests() const;
  // Descriptors open now.
  int open_count() const;

  int open(const std::string& host_path, int flags) override;
  int ioctl(int fd, unsigned long request, void* arg) override;
  void closed(int fd) override;

 private:
  mutable std::mutex mutex_;
  int frequency_ = 1017;
  int32_t strength_ = 650;
  std::map<unsigned long, int> errors_;
  std::vector<Request> requests_;
  int open_ = 0;
};

}  // namespace hosttest
