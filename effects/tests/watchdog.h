// A watchdog for JVM tests that could hang: a test still running after its
// bound ends the process with a dump of every Java thread (stacks, states,
// the locks each holds and waits for), so that a deadlock fails the run with
// its cause instead of stopping it until the runner's time-out.
//
// A test binary arms one for every test with
//   const bool g_watched = effects_test::watchEveryTest();
#pragma once

#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "jvm_support.h"
#include "jvmtest.h"
#include "test_support.h"

namespace effects_test {

// Far beyond what any of these tests takes on a loaded machine, and below the
// runner's own time-out, so that the dump is seen.
constexpr std::chrono::seconds kWatchdogBound = 4 * kHungTestBound;

// The Java method that writes every Java thread's stack, state and locks,
// com.halvard.effects.testing.ThreadDump.dump(). Found on the first call,
// which a test thread makes before anything can hang.
struct ThreadDumpMethod {
  jclass cls = nullptr;
  jmethodID dump = nullptr;
  static const ThreadDumpMethod& get() {
    static const ThreadDumpMethod method = [] {
      JNIEnv* env = jvmtest::env();
      ThreadDumpMethod m;
      jclass local = findClass("com/halvard/effects/testing/ThreadDump");
      if (!local) return m;
      m.cls = static_cast<jclass>(env->NewGlobalRef(local));
      env->DeleteLocalRef(local);
      m.dump = env->GetStaticMethodID(m.cls, "dump", "()Ljava/lang/String;");
      return m;
    }();
    return method;
  }
};

// Every Java thread, as ThreadDump writes it. Callable from any thread, also
// while others are deadlocked.
inline std::string javaThreadDump() {
  const ThreadDumpMethod& method = ThreadDumpMethod::get();
  if (!method.dump) return "(no thread dump: ThreadDump missing)\n";
  JNIEnv* env = jvmtest::env();
  auto text = static_cast<jstring>(env->CallStaticObjectMethod(method.cls, method.dump));
  if (env->ExceptionCheck() || !text) {
    return "(no thread dump: " + jvmtest::take_exception(env) + ")\n";
  }
  const char* chars = env->GetStringUTFChars(text, nullptr);
  std::string out = chars ? chars : "";
  if (chars) env->ReleaseStringUTFChars(text, chars);
  env->DeleteLocalRef(text);
  return out;
}

class Watchdog {
 public:
  explicit Watchdog(std::string name, std::chrono::seconds bound = kWatchdogBound)
      : name_(std::move(name)), bound_(bound) {
    ThreadDumpMethod::get();  // the dump class is loaded now, while nothing hangs
    const auto deadline = std::chrono::steady_clock::now() + bound;
    thread_ = std::thread([this, deadline] { watch(deadline); });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void watch(std::chrono::steady_clock::time_point deadline) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (changed_.wait_until(lock, deadline, [this] { return done_; })) return;
    }
    std::fprintf(stderr, "\nwatchdog: %s still running after %lld s; every Java thread:\n\n%s",
                 name_.c_str(), static_cast<long long>(bound_.count()), javaThreadDump().c_str());
    std::fprintf(stderr, "watchdog: %s hung; ending the test process\n", name_.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(1);
  }

  const std::string name_;
  const std::chrono::seconds bound_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::thread thread_;
};

// Arms a Watchdog for each test while it runs.
class WatchdogListener : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& test) override {
    watchdog_ = std::make_unique<Watchdog>(std::string(test.test_suite_name()) + "." + test.name());
  }
  void OnTestEnd(const testing::TestInfo&) override { watchdog_.reset(); }

 private:
  std::unique_ptr<Watchdog> watchdog_;
};

// Adds a WatchdogListener to the test program; to be called once, before the
// tests run (from a static initialiser). Returns true.
inline bool watchEveryTest() {
  testing::UnitTest::GetInstance()->listeners().Append(new WatchdogListener);
  return true;
}

}  // namespace effects_test
