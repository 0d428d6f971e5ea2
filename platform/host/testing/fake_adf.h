// A fake ADF driver: one device node "/dev/adf<N>" with its interface nodes
// "/dev/adf-interface<N>.<i>" and overlay-engine nodes
// "/dev/adf-overlay-engine<N>.<e>". Buffers are memfds; every post, attach,
// blank and allocation is recorded, and each can be made to fail.
#pragma once

#include <stdint.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <video/adf.h>

#include "platform/host/testing/fake_kernel.h"

namespace hosttest {

struct FakeAdfInterface {
  uint32_t id = 0;
  uint32_t flags = ADF_INTF_FLAG_PRIMARY;
  uint16_t width = 64;
  uint16_t height = 48;
  uint32_t pitch = 0;   // 0: width * 4
  int max_buffers = 2;  // further allocations fail with ENOMEM
};

struct FakeAdfEngine {
  uint32_t id = 0;
  std::vector<uint32_t> formats;
};

struct FakeAdfPost {
  uint32_t interface;
  uint32_t overlay_engine;
  int buffer;  // index of the allocated buffer posted, -1 when unknown
  uint32_t w, h, format, offset, pitch;
  int acquire_fence;
};

class FakeAdf : public std::enable_shared_from_this<FakeAdf> {
 public:
  explicit FakeAdf(uint32_t device_id) : device_id_(device_id) {}
  ~FakeAdf();

  void add_interface(const FakeAdfInterface& intf);
  void add_engine(const FakeAdfEngine& engine);
  // Lists engine as attachable to interface in the device data.
  void allow(uint32_t engine, uint32_t interface);
  // Error number ADF_ATTACH answers with (0: success).
  void set_attach_error(int err) { attach_error_ = err; }
  // Whether posts return a release fence (an eventfd the caller closes).
  void set_release_fences(bool on) { fences_ = on; }

  // Registers every node with the kernel.
  void install(FakeKernel& kernel);

  std::vector<std::pair<uint32_t, uint32_t>> attaches() const;  // (engine, interface)
  std::vector<FakeAdfPost> posts() const;
  std::vector<int> blanks() const;  // DPMS modes, in order
  int buffers_allocated() const;
  std::vector<int> fences() const;      // release fences handed out
  std::vector<int> buffer_fds() const;  // buffer descriptors handed out
  // First 4-byte pixel of an allocated buffer, read through its memfd.
  uint32_t buffer_pixel(int buffer, int x, int y) const;

  // Node entries.
  int device_ioctl(uint32_t device, unsigned long request, void* arg);
  int interface_ioctl(uint32_t interface, unsigned long request, void* arg);
  int engine_ioctl(uint32_t engine, unsigned long request, void* arg);

 private:
  struct Buffer {
    int memfd;      // the fake's own descriptor
    int handed_fd;  // the descriptor handed to the caller
    uint32_t pitch;
  };
  const FakeAdfInterface* interface(uint32_t id) const;

  uint32_t device_id_;
  mutable std::mutex mutex_;
  std::vector<FakeAdfInterface> interfaces_;
  std::vector<FakeAdfEngine> engines_;
  std::vector<adf_attachment_config> allowed_;
  std::vector<adf_attachment_config> attached_;
  std::map<uint32_t, int> allocated_per_interface_;
  std::vector<Buffer> buffers_;
  std::vector<FakeAdfPost> posts_;
  std::vector<int> blanks_;
  std::vector<int> fences_handed_;
  int attach_error_ = 0;
  bool fences_ = true;
};

}  // namespace hosttest
