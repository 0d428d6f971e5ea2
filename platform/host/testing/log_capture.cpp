/*
 * Routes liblog's output into a list that tests can search. liblog calls a plain function, so the
 * capture is found through one global pointer, and the most recently constructed capture receives
 * the lines. Logging threads append under the mutex and wake the waiters; the queries take the
 * same mutex.
 */
#include "platform/host/testing/log_capture.h"

#include <android/log.h>

#include <atomic>

namespace hosttest {

static std::atomic<LogCapture*> g_capture{nullptr};

static void capture_logger(const struct __android_logger_data* data, const char* message) {
  LogCapture* c = g_capture.load();
  if (c != nullptr) c->add(data->priority, data->tag, message);
}

LogCapture::LogCapture() {
  // Set before the logger is installed, so that the first line already finds its capture; the
  // destructor undoes these two in reverse order.
  g_capture.store(this);
  __android_log_set_minimum_priority(ANDROID_LOG_VERBOSE);
  __android_log_set_logger(capture_logger);
}

LogCapture::~LogCapture() {
  __android_log_set_logger(__android_log_stderr_logger);
  g_capture.store(nullptr);
}

void LogCapture::add(int priority, const char* tag, const char* message) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back({priority, tag ? tag : "", message ? message : ""});
  added_.notify_all();
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

int LogCapture::count(const std::string& text) const { return count(-1, text); }

int LogCapture::count(int priority, const std::string& text) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_locked(priority, text);
}

bool LogCapture::wait_for(const std::string& text, int n, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The count is checked before the first sleep, so lines logged earlier satisfy the wait too.
  return added_.wait_for(lock, limit, [&] { return count_locked(-1, text) >= n; });
}

// The caller holds mutex_, which is not recursive, so this must not lock it again. A negative
// priority matches any line's priority.
int LogCapture::count_locked(int priority, const std::string& text) const {
  int n = 0;
  for (const LogLine& l : lines_) {
    if ((priority < 0 || l.priority == priority) && l.message.find(text) != std::string::npos) n++;
  }
  return n;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

std::string LogCapture::dump() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string out;
  for (const LogLine& l : lines_)
    out += l.tag + ": " + l.message + (l.message.empty() || l.message.back() != '\n' ? "\n" : "");
  return out;
}

}  // namespace hosttest
