// Stand-ins of the audio HAL's test control pipe.
//
// FakeAudioHal is the reader: a FIFO at a device path under the fixture root
// and a thread that reads it and records each command (what one writer wrote
// between its open and its close). FakeAudioPipe is a node behind the
// kernel-call table for the faults a real reader cannot be told to make:
// short writes, EAGAIN and EINTR, a write error, or a reader that stalls.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/testing/fake_kernel.h"

namespace hosttest {

class FakeAudioHal {
 public:
  // Makes the FIFO (parents created) and starts reading it.
  explicit FakeAudioHal(const std::string& device_path);
  ~FakeAudioHal();  // stops the reader and removes the FIFO
  FakeAudioHal(const FakeAudioHal&) = delete;
  FakeAudioHal& operator=(const FakeAudioHal&) = delete;

  // False when the FIFO could not be made.
  bool ok() const { return fd_ >= 0; }
  std::vector<std::string> commands() const;
  // Waits (real time, at most ms) until n commands were recorded.
  bool wait_commands(size_t n, int ms = 10000) const;
  // Called with each command as it is recorded, on the reader's thread.
  void set_on_command(std::function<void(const std::string&)> on_command);

 private:
  void run();
  void finish_command();

  std::string host_path_;
  int fd_ = -1;
  int wake_[2] = {-1, -1};
  std::string pending_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> commands_;
  std::function<void(const std::string&)> on_command_;
  std::thread reader_;
};

class FakeAudioPipe : public FakeNode {
 public:
  // Registers the node at device_path.
  static std::shared_ptr<FakeAudioPipe> install(FakeKernel& kernel, const std::string& device_path);
  ~FakeAudioPipe() override;

  // The next writes' results, one a write: n > 0 takes at most n bytes, 0
  // returns 0, -EAGAIN, -EINTR or another -errno fails with that error.
  // Writes after the script take every byte.
  void script_writes(std::vector<int> results);
  // From now on every write fails with EAGAIN and the pipe stays full.
  void stall();

  // Bytes taken from each open, in order of the opens.
  std::vector<std::string> commands() const;
  // Bytes asked for by each write call.
  std::vector<size_t> write_sizes() const;

  // The descriptor is the writing end of a real pipe, so it is a FIFO.
  int open(const std::string& host_path, int flags) override;
  ssize_t write(int fd, const void* buf, size_t count) override;
  void closed(int fd) override;

 private:
  mutable std::mutex mutex_;
  std::deque<int> script_;
  bool stalled_ = false;
  std::map<int, int> read_ends_;   // by the writing end
  std::map<int, size_t> command_;  // index in commands_, by descriptor
  std::vector<std::string> commands_;
  std::vector<size_t> write_sizes_;
};

}  // namespace hosttest
