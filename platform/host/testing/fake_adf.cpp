/*
 * Imitates an ADF display device for tests: one device node, and a node for each interface and
 * overlay engine, answered from tables the test fills in. install() registers the nodes with a
 * FakeKernel, and each node hands its ioctls, with its own id, to the one shared FakeAdf. That
 * object keeps the attachments, buffers, posts and blank requests under mutex_, and the accessors
 * let the test look at them afterwards. Interfaces and engines must be added before install(),
 * which makes nodes only for those it finds.
 */
#include "platform/host/testing/fake_adf.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace hosttest {

namespace {

// One node of the device: its ioctls go to the shared fake.
class AdfNode : public FakeNode {
 public:
  using Handler = int (FakeAdf::*)(uint32_t, unsigned long, void*);
  AdfNode(std::shared_ptr<FakeAdf> adf, Handler handler, uint32_t id)
      : adf_(std::move(adf)), handler_(handler), id_(id) {}
  int ioctl(int, unsigned long request, void* arg) override {
    // shared_ptr has no ->* operator, so the object is dereferenced before the member pointer is
    // applied.
    return ((*adf_).*handler_)(id_, request, arg);
  }

 private:
  // Shared ownership keeps the fake alive as long as one of its nodes exists.
  std::shared_ptr<FakeAdf> adf_;
  Handler handler_;
  uint32_t id_;
};

// Fills a caller's array up to its capacity and reports the real count, as
// the driver does.
template <typename T>
void fill(const std::vector<T>& src, size_t* count, T* dst) {
  // *count is the capacity here and the real number afterwards: with room for 2 and 5 entries, 2
  // are copied and 5 is reported. A null dst just asks for the number, so a caller can size its
  // array and ask again.
  if (dst != nullptr) std::copy_n(src.begin(), std::min(*count, src.size()), dst);
  *count = src.size();
}

}  // namespace

FakeAdf::~FakeAdf() {
  // Only the fake's own descriptors are closed; the duplicates handed out belong to the callers.
  for (const Buffer& b : buffers_) close(b.memfd);
}

void FakeAdf::add_interface(const FakeAdfInterface& intf) { interfaces_.push_back(intf); }
void FakeAdf::add_engine(const FakeAdfEngine& engine) { engines_.push_back(engine); }
void FakeAdf::allow(uint32_t engine, uint32_t interface) {
  allowed_.push_back({engine, interface});
}

void FakeAdf::install(FakeKernel& kernel) {
  // Requires that a shared_ptr already owns this object.
  auto self = shared_from_this();
  char path[96];
  snprintf(path, sizeof(path), "/dev/adf%u", device_id_);
  kernel.add(path, std::make_shared<AdfNode>(self, &FakeAdf::device_ioctl, device_id_));
  for (const FakeAdfInterface& i : interfaces_) {
    // Device 0 with interface 1 becomes "/dev/adf-interface0.1".
    snprintf(path, sizeof(path), "/dev/adf-interface%u.%u", device_id_, i.id);
    kernel.add(path, std::make_shared<AdfNode>(self, &FakeAdf::interface_ioctl, i.id));
  }
  for (const FakeAdfEngine& e : engines_) {
    snprintf(path, sizeof(path), "/dev/adf-overlay-engine%u.%u", device_id_, e.id);
    kernel.add(path, std::make_shared<AdfNode>(self, &FakeAdf::engine_ioctl, e.id));
  }
}

std::vector<std::pair<uint32_t, uint32_t>> FakeAdf::attaches() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (const auto& a : attached_) out.push_back({a.overlay_engine, a.interface});
  return out;
}

std::vector<FakeAdfPost> FakeAdf::posts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return posts_;
}

std::vector<int> FakeAdf::blanks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return blanks_;
}

int FakeAdf::buffers_allocated() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return (int)buffers_.size();
}

std::vector<int> FakeAdf::fences() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fences_handed_;
}

std::vector<int> FakeAdf::buffer_fds() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> fds;
  // The number the caller was given, which the caller may have closed since.
  for (const Buffer& b : buffers_) fds.push_back(b.handed_fd);
  return fds;
}

uint32_t FakeAdf::buffer_pixel(int buffer, int x, int y) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // at() throws for an index that was not allocated.
  const Buffer& b = buffers_.at((size_t)buffer);
  uint32_t v = 0;
  // Reads through the fake's own descriptor, so it works after the caller has unmapped and closed
  // the buffer. With pitch 256, pixel (3, 2) is at byte 2 * 256 + 3 * 4 = 524. Outside the buffer
  // the read falls short and the result is 0.
  if (pread(b.memfd, &v, sizeof(v), (off_t)y * b.pitch + (off_t)x * 4) != (ssize_t)sizeof(v)) {
    return 0;
  }
  return v;
}

// Takes no lock: interface_ioctl calls it with mutex_ held, and locking again would deadlock.
const FakeAdfInterface* FakeAdf::interface(uint32_t id) const {
  for (const FakeAdfInterface& i : interfaces_) {
    if (i.id == id) return &i;
  }
  return nullptr;
}

int FakeAdf::device_ioctl(uint32_t, unsigned long request, void* arg) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (request == ADF_GET_DEVICE_DATA) {
    adf_device_data* d = (adf_device_data*)arg;
    snprintf(d->name, sizeof(d->name), "fake-adf%u", device_id_);
    fill(attached_, &d->n_attachments, d->attachments);
    fill(allowed_, &d->n_allowed_attachments, d->allowed_attachments);
    d->custom_data_size = 0;
    return 0;
  }
  if (request == ADF_ATTACH) {
    const adf_attachment_config* a = (const adf_attachment_config*)arg;
    // A set attach_error_ fails the call before anything is recorded, so attaches() lists
    // successful ones only.
    if (attach_error_ != 0) {
      errno = attach_error_;
      return -1;
    }
    attached_.push_back(*a);
    return 0;
  }
  errno = ENOTTY;
  return -1;
}

int FakeAdf::interface_ioctl(uint32_t id, unsigned long request, void* arg) {
  std::lock_guard<std::mutex> lock(mutex_);
  const FakeAdfInterface* intf = interface(id);
  if (intf == nullptr) {
    errno = ENODEV;
    return -1;
  }
  // A pitch of 0 means tightly packed rows of 4-byte pixels: width 480 gives 1920 bytes.
  uint32_t pitch = intf->pitch ? intf->pitch : (uint32_t)intf->width * 4;
  switch (request) {
    case ADF_GET_INTERFACE_DATA: {
      adf_interface_data* d = (adf_interface_data*)arg;
      snprintf(d->name, sizeof(d->name), "fake-intf%u", id);
      d->id = id;
      d->flags = intf->flags;
      d->dpms_state = ADF_DPMS_ON;
      memset(&d->current_mode, 0, sizeof(d->current_mode));
      d->current_mode.hdisplay = intf->width;
      d->current_mode.vdisplay = intf->height;
      // The current mode is the only one offered.
      std::vector<adf_drm_mode_modeinfo> modes(1, d->current_mode);
      fill(modes, &d->n_available_modes, d->available_modes);
      d->custom_data_size = 0;
      return 0;
    }
    case ADF_SIMPLE_BUFFER_ALLOC: {
      adf_simple_buffer_alloc* b = (adf_simple_buffer_alloc*)arg;
      // The limit counts allocations made, not buffers in use; closing a descriptor does not free
      // a place.
      if (allocated_per_interface_[id] >= intf->max_buffers) {
        errno = ENOMEM;
        return -1;
      }
      int memfd = memfd_create("fake-adf-buffer", MFD_CLOEXEC);
      if (memfd < 0 || ftruncate(memfd, (off_t)pitch * b->h) != 0) return -1;
      // Both descriptors refer to the same memory, so the fake sees what the caller draws and
      // keeps it after the caller closes its own.
      int handed = dup(memfd);
      if (handed < 0) return -1;
      allocated_per_interface_[id]++;
      buffers_.push_back({memfd, handed, pitch});
      b->fd = handed;
      b->offset = 0;
      b->pitch = pitch;
      return 0;
    }
    case ADF_SIMPLE_POST_CONFIG: {
      adf_simple_post_config* p = (adf_simple_post_config*)arg;
      int index = -1;
      for (size_t i = 0; i < buffers_.size(); i++) {
        // The search runs to the end, so the newest match wins; a descriptor number can be reused
        // after a close. An unknown descriptor is posted with index -1.
        if (buffers_[i].handed_fd == p->buf.fd[0]) index = (int)i;
      }
      posts_.push_back({id, p->buf.overlay_engine, index, p->buf.w, p->buf.h, p->buf.format,
                        p->buf.offset[0], p->buf.pitch[0], p->buf.acquire_fence});
      p->complete_fence = -1;
      if (fences_) {
        // An eventfd starting at 0 is not readable until something is written to it, so the fence
        // stays pending until then.
        p->complete_fence = eventfd(0, EFD_CLOEXEC);
        fences_handed_.push_back(p->complete_fence);
      }
      return 0;
    }
    // The blank state travels in the argument itself, which is not a pointer here.
    case ADF_BLANK: blanks_.push_back((int)(uintptr_t)arg); return 0;
    default: errno = ENOTTY; return -1;
  }
}

int FakeAdf::engine_ioctl(uint32_t id, unsigned long request, void* arg) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (request != ADF_GET_OVERLAY_ENGINE_DATA) {
    errno = ENOTTY;
    return -1;
  }
  for (const FakeAdfEngine& e : engines_) {
    if (e.id != id) continue;
    adf_overlay_engine_data* d = (adf_overlay_engine_data*)arg;
    snprintf(d->name, sizeof(d->name), "fake-eng%u", id);
    fill(e.formats, &d->n_supported_formats, d->supported_formats);
    d->custom_data_size = 0;
    return 0;
  }
  errno = ENODEV;
  return -1;
}

}  // namespace hosttest
