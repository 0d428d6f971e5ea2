// The kernel-call table and its libc default.
#include "platform/host/kernel.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "platform/host/devpath.h"

static int libc_open(const char* path, int flags, mode_t mode) {
  return open(path, flags | O_CLOEXEC, mode);
}
static int libc_openat(int dirfd, const char* name, int flags, mode_t mode) {
  return openat(dirfd, name, flags | O_CLOEXEC, mode);
}
static int libc_ioctl(int fd, unsigned long request, void* arg) { return ioctl(fd, request, arg); }
static int libc_fstat(int fd, struct stat* st) { return fstat(fd, st); }

static const struct kernel_ops g_libc_ops = {
    libc_open, libc_openat, close, read, write, libc_ioctl, mmap, munmap, poll, mount, libc_fstat,
};

static std::atomic<const struct kernel_ops*> g_ops{&g_libc_ops};

const struct kernel_ops* kernel_libc_ops(void) { return &g_libc_ops; }
const struct kernel_ops* kernel_ops(void) { return g_ops.load(); }
void kernel_set_ops(const struct kernel_ops* ops) { g_ops.store(ops ? ops : &g_libc_ops); }

int kdev_open(const char* path, int flags, mode_t mode) {
  char resolved[PATH_MAX];
  if (dev_path(resolved, sizeof(resolved), path) < 0) return -1;
  return kernel_ops()->open(resolved, flags, mode);
}
int kdev_openat(int dirfd, const char* name, int flags, mode_t mode) {
  return kernel_ops()->openat(dirfd, name, flags, mode);
}
int kdev_close(int fd) { return kernel_ops()->close(fd); }
ssize_t kdev_read(int fd, void* buf, size_t count) { return kernel_ops()->read(fd, buf, count); }
ssize_t kdev_write(int fd, const void* buf, size_t count) {
  return kernel_ops()->write(fd, buf, count);
}
int kdev_ioctl(int fd, unsigned long request, void* arg) {
  return kernel_ops()->ioctl(fd, request, arg);
}
void* kdev_mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
  return kernel_ops()->mmap(addr, length, prot, flags, fd, offset);
}
int kdev_munmap(void* addr, size_t length) { return kernel_ops()->munmap(addr, length); }
int kdev_poll(struct pollfd* fds, nfds_t nfds, int timeout) {
  return kernel_ops()->poll(fds, nfds, timeout);
}
int kdev_mount(const char* source, const char* target, const char* fstype, unsigned long flags,
               const void* data) {
  char resolved_source[PATH_MAX], resolved_target[PATH_MAX];
  if (dev_path(resolved_source, sizeof(resolved_source), source) < 0) return -1;
  if (dev_path(resolved_target, sizeof(resolved_target), target) < 0) return -1;
  return kernel_ops()->mount(resolved_source, resolved_target, fstype, flags, data);
}
int kdev_fstat(int fd, struct stat* st) { return kernel_ops()->fstat(fd, st); }
