// Helpers shared by the effect tests: soft error and Android log capture,
// quiet logs, model files, a one-shot event and a progress count.
#pragma once

#include <android/log.h>
#include <glog/logging.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "qzjni/qzjni.h"
#include "testsupport/temp_dir.h"

namespace effects_test {

// Records every soft error reported while it lives.
class SoftErrors {
 public:
  SoftErrors() {
    previous_ = qzjni::setSoftErrorHook([this](const qzjni::SoftErrorReport& r) {
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back(r);
    });
  }
  ~SoftErrors() { qzjni::setSoftErrorHook(previous_); }

  std::vector<qzjni::SoftErrorReport> reports() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }
  size_t count() { return reports().size(); }

 private:
  std::mutex mutex_;
  std::vector<qzjni::SoftErrorReport> reports_;
  qzjni::SoftErrorHook previous_;
};

// One line written to the Android log.
struct AndroidLine {
  int priority;
  std::string tag;
  std::string message;
};

// Records every Android log line, of every priority, from its start() until
// it goes; then liblog writes to stderr again.
class AndroidLog {
 public:
  AndroidLog() { start(); }
  ~AndroidLog() { __android_log_set_logger(&__android_log_stderr_logger); }
  AndroidLog(const AndroidLog&) = delete;
  AndroidLog& operator=(const AndroidLog&) = delete;

  // Forgets the lines recorded so far and records from now on.
  void start() {
    __android_log_set_logger(&capture);
    __android_log_set_minimum_priority(ANDROID_LOG_VERBOSE);
    std::lock_guard<std::mutex> lock(mutex());
    lines().clear();
  }
  // The lines recorded under `tag`.
  std::vector<AndroidLine> linesOf(const std::string& tag) {
    std::lock_guard<std::mutex> lock(mutex());
    std::vector<AndroidLine> out;
    for (const AndroidLine& l : lines()) {
      if (l.tag == tag) out.push_back(l);
    }
    return out;
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<AndroidLine>& lines() {
    static std::vector<AndroidLine> l;
    return l;
  }
  static void capture(const __android_logger_data* data, const char* message) {
    std::lock_guard<std::mutex> lock(mutex());
    lines().push_back({data->priority, data->tag ? data->tag : "", message});
  }
};

// Keeps soft errors and log lines off stderr while it lives.
class QuietLogs {
 public:
  QuietLogs() : glogLevel_(FLAGS_minloglevel), androidLevel_(__android_log_get_minimum_priority()) {
    FLAGS_minloglevel = google::GLOG_FATAL;
    __android_log_set_minimum_priority(ANDROID_LOG_FATAL);
  }
  ~QuietLogs() {
    FLAGS_minloglevel = glogLevel_;
    __android_log_set_minimum_priority(androidLevel_);
  }

 private:
  int glogLevel_;
  int32_t androidLevel_;
};

// Three readable model files in a temporary directory.
class ModelFiles {
 public:
  ModelFiles() {
    dir_ = testsupport::make_temp_dir("/tmp/effects-models-XXXXXX");
    for (const char* name : {"/detector", "/landmarks", "/mesh"}) {
      paths_.push_back(dir_ + name);
      std::ofstream(paths_.back()) << "model";
    }
  }
  ~ModelFiles() {
    for (const std::string& p : paths_) std::remove(p.c_str());
    rmdir(dir_.c_str());
  }
  const std::string& operator[](size_t i) const { return paths_[i]; }
  std::string missing() const { return dir_ + "/missing"; }

 private:
  std::string dir_;
  std::vector<std::string> paths_;
};

// How long a test waits for something that must happen: only a hung test
// reaches it.
constexpr std::chrono::seconds kHungTestBound{30};

// A one-shot event: set once, by any thread, and waited on by any number.
class Latch {
 public:
  void set() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = true;
    changed_.notify_all();
  }
  // Whether it was set within kHungTestBound.
  bool wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kHungTestBound, [this] { return set_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

// A count that one thread moves on and others wait on.
class Progress {
 public:
  void advance() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  uint64_t count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }
  // Whether the count went past `seen` within `bound`.
  template <class Duration = std::chrono::seconds>
  bool waitPast(uint64_t seen, Duration bound = kHungTestBound) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return count_ > seen; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t count_ = 0;
};

}  // namespace effects_test
