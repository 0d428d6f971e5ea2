// Captures liblog lines (every priority) while it lives.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/testing/wait.h"

namespace hosttest {

struct LogLine {
  int priority;
  std::string tag;
  std::string message;
};

class LogCapture {
 public:
  LogCapture();   // installs itself as liblog's logger
  ~LogCapture();  // restores the stderr logger
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // Number of lines whose message contains text (any tag, any priority).
  int count(const std::string& text) const;
  bool contains(const std::string& text) const { return count(text) > 0; }
  // Waits until at least `n` lines contain text, for at most `limit` of real
  // time; whether they do.
  bool wait_for(const std::string& text, int n = 1,
                std::chrono::milliseconds limit = kWaitLimit) const;
  // Same, only lines of the given priority (ANDROID_LOG_*).
  int count(int priority, const std::string& text) const;
  void clear();
  // All messages, one per line, for failure output.
  std::string dump() const;

  void add(int priority, const char* tag, const char* message);

 private:
  int count_locked(int priority, const std::string& text) const;
  mutable std::mutex mutex_;
  mutable std::condition_variable added_;
  std::vector<LogLine> lines_;
};

}  // namespace hosttest
