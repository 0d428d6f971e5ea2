// Fakes of the app's interfaces for foundation_core's tests: they record what
// they are asked and can be told to fail.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine_foundation/log.h"
#include "engine_foundation/single_thread_task_runner.h"
#include "engine_foundation_gen/credentials_provider.h"
#include "engine_foundation_gen/event_loop.h"
#include "engine_foundation_gen/http.h"
#include "engine_foundation_gen/io_model.h"
#include "engine_foundation_gen/logger_output.h"
#include "engine_foundation_gen/thread_launcher.h"

namespace fakes {

namespace gen = engine_foundation_gen;

// A one-shot gate: threads wait until it is opened.
class Latch {
 public:
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    cv_.notify_all();
  }
  // Waits at most 30 seconds (a bound for a broken test, far beyond a loaded
  // machine); returns whether the latch opened.
  bool wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
  }
  bool is_open() {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

// Starts each task on a new std::thread (or keeps it, when told to defer) and
// joins every thread it started when destroyed.
class ThreadLauncher final : public gen::ThreadLauncher {
 public:
  ~ThreadLauncher() override {
    for (auto& t : threads_) {
      t.join();
    }
  }
  void start_thread(const gen::optional<std::string>& name,
                    const std::shared_ptr<gen::AsyncTask>& task) override {
    names.push_back(name ? *name : std::string("<none>"));
    if (defer) {
      deferred.push_back(task);
    } else {
      run_on_thread(task);
    }
    if (fail) {
      throw std::runtime_error("start_thread failed");
    }
  }
  void run_on_thread(std::shared_ptr<gen::AsyncTask> task) {
    threads_.emplace_back([this, task = std::move(task)] {
      task->execute();
      ended.open();
    });
  }
  void run_deferred() {
    for (auto& task : deferred) {
      run_on_thread(task);
    }
    deferred.clear();
  }

  bool defer = false;
  bool fail = false;
  std::vector<std::string> names;
  // Opened when a task started by this launcher has returned.
  Latch ended;
  std::vector<std::shared_ptr<gen::AsyncTask>> deferred;

 private:
  std::vector<std::thread> threads_;
};

// The app's event loop: keeps the tasks; the test runs them.
class EventLoop final : public gen::EventLoop {
 public:
  void post(const std::shared_ptr<gen::AsyncTask>& task) override { tasks.push_back(task); }
  std::vector<std::shared_ptr<gen::AsyncTask>> tasks;
};

// The app's UI thread: a loop on a std::thread of its own that runs each
// posted task in order and records the thread it ran on. A task that throws
// is recorded and the loop goes on, as the app's loop hands the error to
// its own handler.
class ThreadedEventLoop final : public gen::EventLoop {
 public:
  ThreadedEventLoop() : thread_([this] { run(); }) {}
  ~ThreadedEventLoop() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      cv_.notify_all();
    }
    thread_.join();
  }
  void post(const std::shared_ptr<gen::AsyncTask>& task) override {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(task);
    cv_.notify_all();
  }
  std::thread::id thread_id() const { return thread_.get_id(); }
  // Waits until every task posted so far has run (at most 30 seconds).
  bool drain() {
    Latch done;
    auto task = std::make_shared<LatchTask>(done);
    post(task);
    return done.wait();
  }
  int failures() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
  }

 private:
  struct LatchTask final : gen::AsyncTask {
    explicit LatchTask(Latch& latch) : latch(latch) {}
    void execute() override { latch.open(); }
    Latch& latch;
  };
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;
      auto task = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      try {
        task->execute();
      } catch (...) {
        std::lock_guard<std::mutex> count(mutex_);
        ++failures_;
      }
      task.reset();
      lock.lock();
    }
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<gen::AsyncTask>> queue_;
  bool stop_ = false;
  int failures_ = 0;
  std::thread thread_;
};

// The app's IoModel over two directories of the test's.
class IoModel final : public gen::IoModel {
 public:
  IoModel(std::string cache, std::string permanent)
      : cache_(std::move(cache)), permanent_(std::move(permanent)) {}
  std::string get_application_cache_path() override { return cache_; }
  std::string get_application_permanent_path() override { return permanent_; }

 private:
  std::string cache_;
  std::string permanent_;
};

// A runner whose closures the test runs, on the test's thread, when it
// chooses.
class ManualRunner final : public engine_foundation::SingleThreadTaskRunner {
 public:
  void post(const std::function<void()>& closure) override {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(closure);
  }
  // Runs queued closures, including those they post, until none is left;
  // returns how many ran.
  int run_all() {
    int count = 0;
    for (;;) {
      std::function<void()> closure;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) {
          return count;
        }
        closure = std::move(queue_.front());
        queue_.pop_front();
      }
      closure();
      ++count;
    }
  }
  size_t queued() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

// The app's Http: records each request and keeps its callback for the test
// to answer.
class Http final : public gen::Http {
 public:
  struct Sent {
    std::string method;
    std::string url;
    std::string body;
    std::shared_ptr<gen::HttpCallback> callback;
  };
  void get(const std::string& url, const std::shared_ptr<gen::HttpCallback>& callback) override {
    sent.push_back({"GET", url, "", callback});
    if (fail) {
      throw std::runtime_error("http failed for " + url);
    }
  }
  void post(const std::string& url, const std::string& body,
            const std::shared_ptr<gen::HttpCallback>& callback) override {
    sent.push_back({"POST", url, body, callback});
    if (fail) {
      throw std::runtime_error("http failed for " + url);
    }
  }
  bool fail = false;
  std::vector<Sent> sent;
};

// The app's Http for requests sent from several threads (a caller's and a
// loop's): records each request and lets the test wait for it and answer it.
class SharedHttp final : public gen::Http {
 public:
  using Sent = fakes::Http::Sent;
  void get(const std::string& url, const std::shared_ptr<gen::HttpCallback>& callback) override {
    record({"GET", url, "", callback});
  }
  void post(const std::string& url, const std::string& body,
            const std::shared_ptr<gen::HttpCallback>& callback) override {
    record({"POST", url, body, callback});
  }
  // Waits (at most 30 seconds) for request `n` (from 0); an empty callback
  // when it never came.
  Sent wait_for(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(30), [&] { return sent_.size() > n; });
    return sent_.size() > n ? sent_[n] : Sent{};
  }
  // Answers request `n` with engine code 0 and `body`.
  void answer(size_t n, const std::string& body) {
    if (auto callback = wait_for(n).callback) {
      callback->on_success(gen::http_engine_code::SUCCESS, body);
    }
  }
  // Answers request `n` with a network error of `code`.
  void fail(size_t n, gen::http_engine_code code) {
    if (auto callback = wait_for(n).callback) callback->on_network_error(code);
  }
  std::vector<std::string> urls() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& s : sent_) out.push_back(s.url);
    return out;
  }
  size_t count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_.size();
  }

 private:
  void record(Sent sent) {
    std::lock_guard<std::mutex> lock(mutex_);
    sent_.push_back(std::move(sent));
    cv_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Sent> sent_;
};

// The app's credentials provider: returns `stored` and keeps authentication
// callbacks for the test to answer.
class CredentialsProvider final : public gen::CredentialsProvider {
 public:
  gen::optional<std::unordered_map<std::string, std::string>> get_credentials_if_exist() override {
    ++reads;
    if (fail_read) {
      throw std::runtime_error("credentials read failed");
    }
    return stored;
  }
  void authenticate_and_fetch_credentials(const std::shared_ptr<gen::CredentialsCallback>& callback,
                                          gen::authentication_request_reason reason) override {
    callbacks.push_back(callback);
    reasons.push_back(static_cast<int>(reason));
    if (on_authenticate) {
      on_authenticate(callback);
    }
    if (fail_authenticate) {
      throw std::runtime_error("authenticate failed");
    }
  }

  gen::optional<std::unordered_map<std::string, std::string>> stored;
  bool fail_read = false;
  bool fail_authenticate = false;
  // Runs inside each authentication call, before it fails (if told to).
  std::function<void(const std::shared_ptr<gen::CredentialsCallback>&)> on_authenticate;
  int reads = 0;
  std::vector<std::shared_ptr<gen::CredentialsCallback>> callbacks;
  std::vector<int> reasons;
};

// A log output that records "<op> <tag> <message>" lines; can be told to
// throw.
class LogCapture final : public gen::LoggerOutput {
 public:
  void d(const std::string& tag, const std::string& m) override { record("d", tag, m); }
  void e(const std::string& tag, const std::string& m) override { record("e", tag, m); }
  void i(const std::string& tag, const std::string& m) override { record("i", tag, m); }
  void v(const std::string& tag, const std::string& m) override { record("v", tag, m); }
  void w(const std::string& tag, const std::string& m) override { record("w", tag, m); }

  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  // The messages only, without level and tag.
  std::vector<std::string> messages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
    messages_.clear();
  }

  std::atomic<bool> fail{false};
  std::function<void()> on_line;

 private:
  void record(const char* op, const std::string& tag, const std::string& message) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(std::string(op) + " " + tag + " " + message);
      messages_.push_back(message);
    }
    if (on_line) {
      on_line();
    }
    if (fail) {
      throw std::runtime_error("output failed");
    }
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<std::string> messages_;
};

// Registers a fresh LogCapture for one test and removes every output after.
struct ScopedLogCapture {
  ScopedLogCapture() : capture(std::make_shared<LogCapture>()) {
    engine_foundation::remove_all_outputs();
    engine_foundation::add_output(capture);
  }
  ~ScopedLogCapture() { engine_foundation::remove_all_outputs(); }
  std::shared_ptr<LogCapture> capture;
};

}  // namespace fakes
