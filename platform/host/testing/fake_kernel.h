// Fake drivers behind the kernel-call table. A FakeKernel installs itself for
// its life; fake nodes are put behind device paths, and every kdev_* call on
// a descriptor opened through them goes to the node. Other descriptors (and
// mmap of files and memfds) go to libc.
//
// Create the FixtureRoot first: node paths are resolved against the device
// root when they are added, and an empty file is made there so that
// directory scans find the node.
#pragma once

#include <stdint.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct kernel_ops;

namespace hosttest {

class FakeNode {
 public:
  virtual ~FakeNode() = default;
  // Opens the node; returns a descriptor or -1 with errno set. The default
  // opens the fixture file itself.
  virtual int open(const std::string& host_path, int flags);
  // Default: -1 with ENOTTY.
  virtual int ioctl(int fd, unsigned long request, void* arg);
  // Default: read(2).
  virtual ssize_t read(int fd, void* buf, size_t count);
  // Default: write(2).
  virtual ssize_t write(int fd, const void* buf, size_t count);
  // Default: fstat(2).
  virtual int fstat(int fd, struct stat* st);
  // Called before the descriptor is closed.
  virtual void closed(int fd) { (void)fd; }
};

class FakeKernel {
 public:
  FakeKernel();   // installs itself
  ~FakeKernel();  // restores the table it replaced
  FakeKernel(const FakeKernel&) = delete;
  FakeKernel& operator=(const FakeKernel&) = delete;

  // Puts node behind a device path ("/dev/graphics/fb0").
  void add(const std::string& device_path, std::shared_ptr<FakeNode> node);
  // Makes a failing open of a device path (errno err), node or not.
  void fail_open(const std::string& device_path, int err);

  // Device paths opened (through a node or not), in order.
  std::vector<std::string> opened() const;
  // Descriptors closed through the table, in order.
  std::vector<int> closed() const;
  // Descriptors opened through nodes and not closed yet.
  int open_node_count() const;

  // Mounts are recorded, never made: each as "source target fstype flags"
  // with device paths. They succeed unless fail_mounts() set an error.
  std::vector<std::string> mounts() const;
  void fail_mounts(int err);
  // Called with each mount as mounts() records it, on the caller's thread
  // and outside the fake's lock.
  void set_on_mount(std::function<void(const std::string& mount)> on_mount);

  // A memory card: its block device at `device_path` and the fixture folder
  // `folder_path` that holds its file system (both made when missing). The
  // device reports itself as a block device with the card's device number.
  // A mount of it makes the mount point stand for the folder: device paths
  // at or under the point open in the folder, and what is opened there
  // reports the card's device number as that of its file system, as on a
  // mounted card. Mounting on a point the card is mounted on already fails
  // with EBUSY, as the kernel's mount does. Returns the device number.
  dev_t add_card(const std::string& device_path, const std::string& folder_path);

  // Table entries.
  int do_open(const char* path, int flags, mode_t mode);
  int do_openat(int dirfd, const char* name, int flags, mode_t mode);
  int do_close(int fd);
  ssize_t do_read(int fd, void* buf, size_t count);
  ssize_t do_write(int fd, const void* buf, size_t count);
  int do_ioctl(int fd, unsigned long request, void* arg);
  // A bounded wait that finds nothing ready within a few real milliseconds
  // lets its whole time-out pass on the clock seam (fast under a fake clock).
  int do_poll(struct pollfd* fds, nfds_t n, int timeout);
  int do_mount(const char* source, const char* target, const char* fstype, unsigned long flags);
  int do_fstat(int fd, struct stat* st);

 private:
  std::shared_ptr<FakeNode> node_of(int fd) const;
  std::string device_path_of(const std::string& host_path) const;
  // The host path a resolved path opens: inside a card's folder when it lies
  // under a point the card is mounted on. Called with mutex_ held.
  std::string mounted_path_locked(const std::string& host_path) const;

  struct card {
    std::string device;  // host path of the block device
    std::string folder;  // canonical host path of its file system
    dev_t number;
  };

  FakeKernel* previous_;
  const struct kernel_ops* previous_ops_;
  mutable std::mutex mutex_;
  std::string root_;
  std::map<std::string, std::shared_ptr<FakeNode>> nodes_;  // by host path
  std::map<std::string, int> open_errors_;                  // by host path
  std::map<int, std::shared_ptr<FakeNode>> fds_;
  std::vector<std::string> opened_;
  std::vector<int> closed_;
  std::vector<std::string> mounts_;
  int mount_error_ = 0;
  std::vector<card> cards_;
  std::map<std::string, std::string> mounted_;  // mount point (host) -> card folder
  std::function<void(const std::string&)> on_mount_;
};

}  // namespace hosttest
