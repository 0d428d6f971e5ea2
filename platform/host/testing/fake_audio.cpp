#include "platform/host/testing/fake_audio.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "platform/host/devpath.h"

namespace hosttest {

// ---- the reader ----

FakeAudioHal::FakeAudioHal(const std::string& device_path) {
  char host[PATH_MAX];
  if (dev_path(host, sizeof(host), device_path.c_str()) != 0) return;
  host_path_ = host;
  for (size_t i = 1; i < host_path_.size(); i++) {
    if (host_path_[i] == '/') mkdir(host_path_.substr(0, i).c_str(), 0755);
  }
  unlink(host);
  if (mkfifo(host, 0600) != 0 || pipe2(wake_, O_CLOEXEC) != 0) return;
  // Held open all the time, so that a writer's non-blocking open never
  // finds the FIFO without a reader.
  fd_ = ::open(host, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ >= 0) reader_ = std::thread([this] { run(); });
}

FakeAudioHal::~FakeAudioHal() {
  if (reader_.joinable()) {
    char b = 0;
    (void)!::write(wake_[1], &b, 1);
    reader_.join();
  }
  if (fd_ >= 0) ::close(fd_);
  for (int fd : wake_) {
    if (fd >= 0) ::close(fd);
  }
  if (!host_path_.empty()) unlink(host_path_.c_str());
}

std::vector<std::string> FakeAudioHal::commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

bool FakeAudioHal::wait_commands(size_t n, int ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(ms),
                           [&] { return commands_.size() >= n; });
}

void FakeAudioHal::set_on_command(std::function<void(const std::string&)> on_command) {
  std::lock_guard<std::mutex> lock(mutex_);
  on_command_ = std::move(on_command);
}

void FakeAudioHal::finish_command() {
  if (pending_.empty()) return;
  std::function<void(const std::string&)> observer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back(pending_);
    observer = on_command_;
  }
  if (observer) observer(pending_);
  pending_.clear();
  changed_.notify_all();
}

// A writer's close ends its command: the FIFO then reports a hang-up, and a
// descriptor opened afresh reports none until the next writer has come and
// gone. The new descriptor is opened before the old one is closed, so the
// FIFO always has a reader.
void FakeAudioHal::run() {
  for (;;) {
    struct pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[1].revents != 0) return;
    char buf[512];
    ssize_t n = ::read(fd_, buf, sizeof(buf));
    if (n > 0) {
      pending_.append(buf, (size_t)n);
      continue;
    }
    if (n < 0 && errno == EAGAIN) continue;
    finish_command();
    int fresh = ::open(host_path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fresh < 0) return;
    ::close(fd_);
    fd_ = fresh;
  }
}

// ---- the fault node ----

std::shared_ptr<FakeAudioPipe> FakeAudioPipe::install(FakeKernel& kernel,
                                                      const std::string& device_path) {
  auto node = std::make_shared<FakeAudioPipe>();
  kernel.add(device_path, node);
  return node;
}

FakeAudioPipe::~FakeAudioPipe() {
  for (auto& ends : read_ends_) {
    ::close(ends.first);
    ::close(ends.second);
  }
}

void FakeAudioPipe::script_writes(std::vector<int> results) {
  std::lock_guard<std::mutex> lock(mutex_);
  script_.assign(results.begin(), results.end());
}

void FakeAudioPipe::stall() {
  std::lock_guard<std::mutex> lock(mutex_);
  stalled_ = true;
  for (auto& ends : read_ends_) {
    char fill[4096] = {};
    while (::write(ends.first, fill, sizeof(fill)) > 0) {
    }
  }
}

std::vector<std::string> FakeAudioPipe::commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

std::vector<size_t> FakeAudioPipe::write_sizes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return write_sizes_;
}

int FakeAudioPipe::open(const std::string&, int) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  read_ends_[ends[1]] = ends[0];
  command_[ends[1]] = commands_.size();
  commands_.emplace_back();
  if (stalled_) {
    char fill[4096] = {};
    while (::write(ends[1], fill, sizeof(fill)) > 0) {
    }
  }
  return ends[1];
}

ssize_t FakeAudioPipe::write(int fd, const void* buf, size_t count) {
  std::lock_guard<std::mutex> lock(mutex_);
  write_sizes_.push_back(count);
  size_t take = count;
  if (stalled_) {
    errno = EAGAIN;
    return -1;
  }
  if (!script_.empty()) {
    int r = script_.front();
    script_.pop_front();
    if (r < 0) {
      errno = -r;
      return -1;
    }
    if ((size_t)r < take) take = (size_t)r;
  }
  auto it = command_.find(fd);
  if (it != command_.end()) commands_[it->second].append((const char*)buf, take);
  return (ssize_t)take;
}

void FakeAudioPipe::closed(int fd) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = read_ends_.find(fd);
  if (it != read_ends_.end()) {
    ::close(it->second);
    read_ends_.erase(it);
  }
  command_.erase(fd);
}

}  // namespace hosttest
