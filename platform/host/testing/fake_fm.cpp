#include "platform/host/testing/fake_fm.h"

#include <errno.h>
#include <string.h>

#include "vendor/fm_driver.h"

namespace hosttest {

std::shared_ptr<FakeFm> FakeFm::install(FakeKernel& kernel) {
  auto node = std::make_shared<FakeFm>();
  kernel.add(FM_DEVICE, node);
  return node;
}

void FakeFm::set_station(int frequency, int32_t strength) {
  std::lock_guard<std::mutex> lock(mutex_);
  frequency_ = frequency;
  strength_ = strength;
}

void FakeFm::fail(unsigned long request, int err) {
  std::lock_guard<std::mutex> lock(mutex_);
  errors_[request] = err;
}

std::vector<FakeFm::Request> FakeFm::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

int FakeFm::open_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

int FakeFm::open(const std::string& host_path, int flags) {
  int fd = FakeNode::open(host_path, flags);
  if (fd >= 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    open_++;
  }
  return fd;
}

void FakeFm::closed(int) {
  std::lock_guard<std::mutex> lock(mutex_);
  open_--;
}

int FakeFm::ioctl(int, unsigned long request, void* arg) {
  std::lock_guard<std::mutex> lock(mutex_);
  uint8_t* record = static_cast<uint8_t*>(arg);
  requests_.push_back({request, std::vector<uint8_t>(record, record + FM_RECORD_BYTES)});
  auto err = errors_.find(request);
  if (err != errors_.end() && err->second != 0) {
    errno = err->second;
    return -1;
  }
  switch (request) {
    case FM_IOCTL_POWER_UP:
    case FM_IOCTL_POWER_DOWN:
    case FM_IOCTL_TUNE: return 0;
    case FM_IOCTL_SEEK:
      record[6] = (uint8_t)(frequency_ & 0xFF);
      record[7] = (uint8_t)((frequency_ >> 8) & 0xFF);
      return 0;
    case FM_IOCTL_GET_RSSI:
      for (int i = 0; i < 4; i++) record[i] = (uint8_t)(((uint32_t)strength_ >> (8 * i)) & 0xFF);
      return 0;
    default: errno = ENOTTY; return -1;
  }
}

}  // namespace hosttest
