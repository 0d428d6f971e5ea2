/*
 * Routes the kernel-call table to one current fake, so that code under test can open, read, poll
 * and mount devices backed by ordinary files. The table functions load the current FakeKernel from
 * a global and call its do_ methods. do_open looks the host path up among the nodes and remembers
 * the descriptor it gets; the later calls find the node by that descriptor and go to libc when
 * there is none. One mutex guards the maps and records, and it is released before a node or the
 * mount observer runs.
 */
#include "platform/host/testing/fake_kernel.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdlib.h>
#include <sys/sysmacros.h>

#include <atomic>

#include "platform/host/clock.h"
#include "platform/host/devpath.h"
#include "platform/host/kernel.h"

namespace hosttest {

// The table holds plain function pointers without a context argument, so its functions reach the
// fake through this global. They do not check for null: the table may be installed only while a
// fake is set.
static std::atomic<FakeKernel*> g_kernel{nullptr};

static int table_open(const char* p, int f, mode_t m) { return g_kernel.load()->do_open(p, f, m); }
static int table_openat(int d, const char* n, int f, mode_t m) {
  return g_kernel.load()->do_openat(d, n, f, m);
}
static int table_close(int fd) { return g_kernel.load()->do_close(fd); }
static ssize_t table_read(int fd, void* b, size_t n) { return g_kernel.load()->do_read(fd, b, n); }
static ssize_t table_write(int fd, const void* b, size_t n) {
  return g_kernel.load()->do_write(fd, b, n);
}
static int table_ioctl(int fd, unsigned long r, void* a) {
  return g_kernel.load()->do_ioctl(fd, r, a);
}
static int table_poll(struct pollfd* fds, nfds_t n, int timeout) {
  return g_kernel.load()->do_poll(fds, n, timeout);
}

// The mount data argument is dropped here; do_mount neither records nor uses it.
static int table_mount(const char* s, const char* t, const char* fs, unsigned long f, const void*) {
  return g_kernel.load()->do_mount(s, t, fs, f);
}

static int table_fstat(int fd, struct stat* st) { return g_kernel.load()->do_fstat(fd, st); }

static struct kernel_ops make_table() {
  // Starts from the libc table, so entries not replaced below keep their libc behaviour.
  struct kernel_ops ops = *kernel_libc_ops();
  ops.open = table_open;
  ops.openat = table_openat;
  ops.close = table_close;
  ops.read = table_read;
  ops.write = table_write;
  ops.ioctl = table_ioctl;
  ops.poll = table_poll;
  ops.mount = table_mount;
  ops.fstat = table_fstat;
  return ops;
}
static const struct kernel_ops g_fake_ops = make_table();

int FakeNode::open(const std::string& host_path, int flags) {
  return ::open(host_path.c_str(), flags | O_CLOEXEC);
}

int FakeNode::ioctl(int fd, unsigned long request, void* arg) {
  (void)fd;
  (void)request;
  (void)arg;
  // ENOTTY is what a real descriptor gives for a request its driver does not know, so a node need
  // only override the requests it supports.
  errno = ENOTTY;
  return -1;
}

ssize_t FakeNode::read(int fd, void* buf, size_t count) { return ::read(fd, buf, count); }

ssize_t FakeNode::write(int fd, const void* buf, size_t count) { return ::write(fd, buf, count); }

int FakeNode::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }

namespace {

// A card's block device: the fixture file, reported as the device.
class CardDevice : public FakeNode {
 public:
  explicit CardDevice(dev_t number) : number_(number) {}
  int fstat(int fd, struct stat* st) override {
    if (::fstat(fd, st) != 0) return -1;
    // Swaps only the file type and keeps the permission bits: a regular file of mode 0100644
    // becomes 0060644.
    st->st_mode = (st->st_mode & ~S_IFMT) | S_IFBLK;
    st->st_rdev = number_;
    return 0;
  }

 private:
  dev_t number_;
};

// The character after the prefix must be a slash or the end, so "/r/sdcard/a" lies under
// "/r/sdcard" but "/r/sdcard2" does not. A path shorter than dir fails the compare, so the index
// is not reached.
bool at_or_under(const std::string& path, const std::string& dir) {
  return path.compare(0, dir.size(), dir) == 0 &&
         (path.size() == dir.size() || path[dir.size()] == '/');
}

// The host path behind a descriptor.
std::string path_of_fd(int fd) {
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
  // readlink does not terminate its result, hence the byte kept free for the NUL. On failure errno
  // stays set for the caller.
  ssize_t n = readlink(link, path, sizeof(path) - 1);
  if (n < 0) return "";
  path[n] = '\0';
  return path;
}

}  // namespace

FakeKernel::FakeKernel()
    : previous_(g_kernel.load()), previous_ops_(kernel_ops()), root_(dev_root()) {
  // The global is set before the table is switched, because the table functions dereference it at
  // once. The previous fake and table are kept, so fakes can nest if they are destroyed in reverse
  // order of creation.
  g_kernel.store(this);
  kernel_set_ops(&g_fake_ops);
}

FakeKernel::~FakeKernel() {
  g_kernel.store(previous_);
  kernel_set_ops(previous_ops_);
}

static void make_node_file(const std::string& host_path) {
  for (size_t i = 1; i < host_path.size(); i++) {
    // Creates the parents from the top down, starting after the leading slash. An existing folder
    // just makes mkdir fail, which is ignored.
    if (host_path[i] == '/') mkdir(host_path.substr(0, i).c_str(), 0755);
  }
  // Without O_TRUNC, a fixture file that already has contents keeps them.
  int fd = ::open(host_path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

static std::string resolve(const std::string& device_path) {
  char out[PATH_MAX];
  // A path that dev_path cannot resolve is used unchanged as the key.
  return dev_path(out, sizeof(out), device_path.c_str()) == 0 ? out : device_path;
}

void FakeKernel::add(const std::string& device_path, std::shared_ptr<FakeNode> node) {
  std::string host = resolve(device_path);
  make_node_file(host);
  std::lock_guard<std::mutex> lock(mutex_);
  // Adding a second node for the same path affects later opens only; descriptors already open keep
  // their node through fds_.
  nodes_[host] = std::move(node);
}

void FakeKernel::fail_open(const std::string& device_path, int err) {
  std::string host = resolve(device_path);
  std::lock_guard<std::mutex> lock(mutex_);
  open_errors_[host] = err;
}

std::vector<std::string> FakeKernel::opened() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_;
}

std::vector<int> FakeKernel::closed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

int FakeKernel::open_node_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return (int)fds_.size();
}

std::string FakeKernel::device_path_of(const std::string& host_path) const {
  // With root "/tmp/r", "/tmp/r/dev/fb0" is recorded as "/dev/fb0"; a path outside the root is
  // recorded whole.
  if (!root_.empty() && host_path.compare(0, root_.size(), root_) == 0) {
    return host_path.substr(root_.size());
  }
  return host_path;
}

std::string FakeKernel::mounted_path_locked(const std::string& host_path) const {
  for (const auto& m : mounted_) {
    // With "/r/sdcard" mounted from "/r/card", "/r/sdcard/a.txt" becomes "/r/card/a.txt", and the
    // mount point itself becomes the folder.
    if (at_or_under(host_path, m.first)) return m.second + host_path.substr(m.first.size());
  }
  return host_path;
}

int FakeKernel::do_open(const char* path, int flags, mode_t mode) {
  std::string host;
  std::shared_ptr<FakeNode> node;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the lookup, so failed opens appear too, under the path as asked for and not
    // as mapped by a mount.
    opened_.push_back(device_path_of(path));
    host = mounted_path_locked(path);
    // Errors and nodes are both looked up by the path after mount mapping, and a set error wins
    // over a node.
    auto err = open_errors_.find(host);
    if (err != open_errors_.end()) {
      errno = err->second;
      return -1;
    }
    auto it = nodes_.find(host);
    if (it != nodes_.end()) node = it->second;
  }
  if (!node) return ::open(host.c_str(), flags | O_CLOEXEC, mode);
  // The node is called without the lock, so it may block or call back into the fake.
  int fd = node->open(host, flags);
  if (fd >= 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    fds_[fd] = node;
  }
  return fd;
}

int FakeKernel::do_openat(int dirfd, const char* name, int flags, mode_t mode) {
  if (name[0] == '/') return do_open(name, flags, mode);
  // Turns the descriptor back into a path so that a relative open takes the same route as do_open,
  // including nodes, set errors and the record. An absolute name ignores dirfd, as openat does.
  std::string dir = path_of_fd(dirfd);
  if (dir.empty()) return -1;
  return do_open((dir + "/" + name).c_str(), flags, mode);
}

// Returns a shared pointer, so the node outlives the call made on it even if another thread closes
// the descriptor meanwhile.
std::shared_ptr<FakeNode> FakeKernel::node_of(int fd) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = fds_.find(fd);
  return it == fds_.end() ? nullptr : it->second;
}

int FakeKernel::do_close(int fd) {
  std::shared_ptr<FakeNode> node = node_of(fd);
  if (node) node->closed(fd);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The entry goes before the real close. Afterwards another thread could be given the same
    // number, and erasing then would drop its new node.
    fds_.erase(fd);
    closed_.push_back(fd);
  }
  // Code under test must never close the standard streams; the record shows
  // it, and the test process keeps them.
  if (fd >= 0 && fd <= 2) return 0;
  return ::close(fd);
}

ssize_t FakeKernel::do_read(int fd, void* buf, size_t count) {
  std::shared_ptr<FakeNode> node = node_of(fd);
  return node ? node->read(fd, buf, count) : ::read(fd, buf, count);
}

ssize_t FakeKernel::do_write(int fd, const void* buf, size_t count) {
  std::shared_ptr<FakeNode> node = node_of(fd);
  return node ? node->write(fd, buf, count) : ::write(fd, buf, count);
}

int FakeKernel::do_poll(struct pollfd* fds, nfds_t n, int timeout) {
  // Zero returns at once and a negative time-out waits without limit, so neither has a time to
  // pass on the clock.
  if (timeout <= 0) return ::poll(fds, n, timeout);
  const int kRealSliceMs = 50;
  int ready = ::poll(fds, n, timeout < kRealSliceMs ? timeout : kRealSliceMs);
  if (ready != 0) return ready;
  // With a time-out of 2000 the real wait is at most 50 ms, then the clock is moved by the full
  // 2000. Events or errors within the slice return before the clock is touched.
  clock_sleep_ms(timeout);
  return 0;
}

int FakeKernel::do_ioctl(int fd, unsigned long request, void* arg) {
  std::shared_ptr<FakeNode> node = node_of(fd);
  return node ? node->ioctl(fd, request, arg) : ::ioctl(fd, request, arg);
}

std::vector<std::string> FakeKernel::mounts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return mounts_;
}

void FakeKernel::fail_mounts(int err) {
  std::lock_guard<std::mutex> lock(mutex_);
  mount_error_ = err;
}

void FakeKernel::set_on_mount(std::function<void(const std::string& mount)> on_mount) {
  std::lock_guard<std::mutex> lock(mutex_);
  on_mount_ = std::move(on_mount);
}

int FakeKernel::do_mount(const char* source, const char* target, const char* fstype,
                         unsigned long flags) {
  std::string line = device_path_of(source) + " " + device_path_of(target) + " " +
                     (fstype ? fstype : "") + " " + std::to_string(flags);
  std::function<void(const std::string&)> observer;
  int err;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mounts_.push_back(line);
    // Copied under the lock but called after it, so the observer may call mounts() or replace
    // itself without deadlock.
    observer = on_mount_;
    err = mount_error_;
    // A mount made to fail leaves the mapping alone. A source that is no card's device succeeds
    // and is only recorded.
    if (err == 0) {
      for (const card& c : cards_) {
        if (c.device != source) continue;
        if (mounted_.count(target) != 0) {
          err = EBUSY;
        } else {
          mounted_[target] = c.folder;
        }
      }
    }
  }
  if (observer) observer(line);
  if (err != 0) {
    // Set after the observer has run, since the observer may itself change errno.
    errno = err;
    return -1;
  }
  return 0;
}

dev_t FakeKernel::add_card(const std::string& device_path, const std::string& folder_path) {
  std::string folder = resolve(folder_path);
  for (size_t i = 1; i <= folder.size(); i++) {
    // Unlike make_node_file, this also creates the last component, because the path names a
    // folder.
    if (i == folder.size() || folder[i] == '/') mkdir(folder.substr(0, i).c_str(), 0755);
  }
  char canonical[PATH_MAX];
  // The folder must exist before realpath can resolve it. do_fstat compares it with paths from
  // /proc/self/fd, which have symbolic links resolved, so an unresolved folder would not match.
  if (realpath(folder.c_str(), canonical) != nullptr) folder = canonical;
  dev_t number;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Numbers follow the count of cards: the first gets 179:33, the second 179:41. Reading the
    // count and appending share one lock, so two cards cannot get the same number.
    number = makedev(179, 33 + 8 * (unsigned)cards_.size());
    cards_.push_back({resolve(device_path), folder, number});
  }
  // Called outside the block above because add() takes the same non-recursive mutex.
  add(device_path, std::make_shared<CardDevice>(number));
  return number;
}

int FakeKernel::do_fstat(int fd, struct stat* st) {
  std::shared_ptr<FakeNode> node = node_of(fd);
  if ((node ? node->fstat(fd, st) : ::fstat(fd, st)) != 0) return -1;
  std::string path = path_of_fd(fd);
  std::lock_guard<std::mutex> lock(mutex_);
  for (const card& c : cards_) {
    // Overrides the file system's device number for whatever is open in a card's folder, whether
    // it was reached through the mount point or directly.
    if (!path.empty() && at_or_under(path, c.folder)) st->st_dev = c.number;
  }
  return 0;
}

}  // namespace hosttest
