// Kernel calls on device nodes: one replaceable table of functions.
//
// Code that talks to a driver (framebuffer, ADF, evdev, sensor and radio
// chips) calls the kdev_* wrappers below instead of libc. The default table
// is libc itself; tests install fake drivers with kernel_set_ops() and get the
// calls of every thread.
//
// kdev_open() resolves its path through dev_path(), so the caller passes the
// device's own path ("/dev/graphics/fb0"). kdev_openat() takes a name relative
// to a directory descriptor that was opened on a resolved path.
//
// Thread rules: the wrappers may be called from any thread. kernel_set_ops()
// is for tests, between the runs of the code under test.
#pragma once

#include <poll.h>
#include <stddef.h>
#include <sys/types.h>

struct stat;

struct kernel_ops {
  // path is already resolved (device root applied).
  int (*open)(const char* path, int flags, mode_t mode);
  int (*openat)(int dirfd, const char* name, int flags, mode_t mode);
  int (*close)(int fd);
  ssize_t (*read)(int fd, void* buf, size_t count);
  ssize_t (*write)(int fd, const void* buf, size_t count);
  int (*ioctl)(int fd, unsigned long request, void* arg);
  void* (*mmap)(void* addr, size_t length, int prot, int flags, int fd, off_t offset);
  int (*munmap)(void* addr, size_t length);
  int (*poll)(struct pollfd* fds, nfds_t nfds, int timeout);
  // Both paths already resolved.
  int (*mount)(const char* source, const char* target, const char* fstype, unsigned long flags,
               const void* data);
  // What a descriptor is: a file, a block device, and the device of its
  // file system.
  int (*fstat)(int fd, struct stat* st);
};

// The libc table.
const struct kernel_ops* kernel_libc_ops(void);

// The table in use.
const struct kernel_ops* kernel_ops(void);

// Installs a table; NULL restores libc. The table must outlive its use.
void kernel_set_ops(const struct kernel_ops* ops);

// Wrappers, with the results and errno of the libc calls of the same name.
// kdev_open() fails with ENAMETOOLONG when the resolved path is too long.
int kdev_open(const char* path, int flags, mode_t mode = 0);
int kdev_openat(int dirfd, const char* name, int flags, mode_t mode = 0);
int kdev_close(int fd);
ssize_t kdev_read(int fd, void* buf, size_t count);
ssize_t kdev_write(int fd, const void* buf, size_t count);
int kdev_ioctl(int fd, unsigned long request, void* arg);
void* kdev_mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset);
int kdev_munmap(void* addr, size_t length);
int kdev_poll(struct pollfd* fds, nfds_t nfds, int timeout);
// Resolves source and target through dev_path(); ENAMETOOLONG as kdev_open().
int kdev_mount(const char* source, const char* target, const char* fstype, unsigned long flags,
               const void* data);
int kdev_fstat(int fd, struct stat* st);
