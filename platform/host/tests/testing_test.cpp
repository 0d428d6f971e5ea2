// The test helpers themselves: fixture roots that cannot be made, and the
// waits for other threads.
#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <thread>

#include <android/log.h>
#include <gtest/gtest.h>

#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "platform/host/testing/wait.h"

namespace {

TEST(FixtureRoot, NamesTheTemplateAndTheReasonWhenItCannotBeMade) {
  const char* saved = getenv("TMPDIR");
  const std::string previous = saved ? saved : "";
  setenv("TMPDIR", "/nonexistent", 1);
  std::string message;
  try {
    hosttest::FixtureRoot root;
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  if (saved) {
    setenv("TMPDIR", previous.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_EQ("mkdtemp /nonexistent/lcroot.XXXXXX: No such file or directory", message);
}

TEST(ThreadEnd, OpensOnlyOnceTheWatchedThreadHasEnded) {
  hosttest::ThreadEnd end;
  hosttest::Latch watched, release;
  std::thread worker([&] {
    end.watch_this_thread();
    end.watch_this_thread();  // a second watch changes nothing
    watched.open();
    release.wait();
  });
  ASSERT_TRUE(watched.wait());
  EXPECT_FALSE(end.ended()) << "the worker still runs";
  release.open();
  worker.join();
  EXPECT_TRUE(end.ended()) << "a join returns only after the watch opened";
}

TEST(ThreadEnd, AWatchMayOutliveItsObject) {
  hosttest::Latch watched, release;
  std::thread worker;
  {
    hosttest::ThreadEnd end;
    worker = std::thread([&] {
      end.watch_this_thread();
      watched.open();
      release.wait();
    });
    ASSERT_TRUE(watched.wait());
  }
  release.open();
  worker.join();
}

TEST(Waits, GiveUpAtTheirLimitAndSayWhetherTheConditionHeld) {
  using std::chrono::milliseconds;
  hosttest::Latch closed;
  EXPECT_FALSE(closed.wait(milliseconds(1)));
  EXPECT_FALSE(hosttest::poll_until([] { return false; }, milliseconds(1)));
  int calls = 0;
  EXPECT_TRUE(hosttest::poll_until([&] { return ++calls == 3; }));
  EXPECT_EQ(3, calls);

  hosttest::LogCapture log;
  EXPECT_FALSE(log.wait_for("ready", 1, milliseconds(1)));
  std::thread writer([] {
    for (int i = 0; i < 2; i++) __android_log_print(ANDROID_LOG_DEBUG, "FACTORY", "ready %d", i);
  });
  EXPECT_TRUE(log.wait_for("ready", 2));
  writer.join();
}

}  // namespace
