/*
 * Tests the task wrapper FnTask, the adapter EventLoopRef that posts to the app's loop, and
 * EventLoopCpp, which runs closures on a thread obtained from a launcher. Most cases concern the
 * end of EventLoopCpp: destroyed from outside, from its own closure, before its thread starts, or
 * after a failed start. Latches fix the order of events between threads, so the tests do not
 * depend on sleeps. Destroying the fake launcher joins its threads, so a loop thread that never
 * left would hang the test there.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine_foundation/event_loop_cpp.h"
#include "engine_foundation/event_loop_ref.h"
#include "engine_foundation/fn_task.h"
#include "fakes.h"

namespace engine_foundation {
namespace {

using fakes::Latch;

// Executing does not use up the closure, so a task can run twice. An empty closure is accepted on
// construction and throws only when executed.
TEST(FnTask, ExecuteCallsTheClosureAndAnEmptyOneThrows) {
  int calls = 0;
  FnTask task([&] { ++calls; });
  task.execute();
  task.execute();
  EXPECT_EQ(calls, 2);

  FnTask empty{std::function<void()>()};
  EXPECT_THROW(empty.execute(), std::bad_function_call);
}

TEST(EventLoopRef, HandsEachClosureToTheAppLoopAsANewTask) {
  auto app_loop = std::make_shared<fakes::EventLoop>();
  auto runner = std::make_shared<EventLoopRef>(app_loop);
  std::vector<int> ran;
  runner->post([&] { ran.push_back(1); });
  runner->post([&] { ran.push_back(2); });
  ASSERT_EQ(app_loop->tasks.size(), 2u);
  // Distinct task objects matter because the app's loop holds both at once; a reused one would
  // lose the first closure.
  EXPECT_NE(app_loop->tasks[0], app_loop->tasks[1]);
  EXPECT_TRUE(ran.empty());
  app_loop->tasks[0]->execute();
  app_loop->tasks[1]->execute();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(EventLoopCpp, StartsOneNamedThreadAndDoesNotWaitForIt) {
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  // The launcher keeps the task without starting a thread, which makes it certain that the
  // constructor and post() return before any loop thread exists.
  launcher->defer = true;
  std::atomic<bool> ran{false};
  {
    auto loop = std::make_shared<EventLoopCpp>(launcher, "feed_bg_event_loop");
    EXPECT_EQ(launcher->names, std::vector<std::string>{"feed_bg_event_loop"});
    Latch done;
    std::thread::id loop_thread;
    loop->post([&] {
      loop_thread = std::this_thread::get_id();
      ran = true;
      done.open();
    });
    EXPECT_FALSE(ran);
    launcher->run_deferred();
    ASSERT_TRUE(done.wait());
    // loop_thread is a plain variable. The latch's mutex orders the write on the loop thread
    // before this read.
    EXPECT_NE(loop_thread, std::this_thread::get_id());
  }
  EXPECT_TRUE(ran);
}

// Four threads post 500 closures each, 2000 in all. Closures from different posters may
// interleave, but those of one poster must keep their order, and no two may run at once.
TEST(EventLoopCpp, RunsClosuresOneAtATimeInEachPostersOrder) {
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  auto loop = std::make_shared<EventLoopCpp>(launcher, "order");
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  std::vector<std::pair<int, int>> ran;  // touched only by the loop thread
  std::atomic<int> running{0};
  std::atomic<int> overlaps{0};
  Latch all_done;

  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        loop->post([&, t, i] {
          // A previous value other than 0 means another closure is between its fetch_add and
          // fetch_sub, which is an overlap.
          if (running.fetch_add(1) != 0) {
            ++overlaps;
          }
          ran.emplace_back(t, i);
          running.fetch_sub(1);
          if (ran.size() == kThreads * kPerThread) {
            all_done.open();
          }
        });
      }
    });
  }
  for (auto& p : posters) {
    p.join();
  }
  ASSERT_TRUE(all_done.wait());
  EXPECT_EQ(overlaps, 0);
  // Holds the next index expected from each poster, starting at 0 by default. An entry (2, 0)
  // matches next[2] == 0 and raises it to 1, so a lost, repeated or swapped closure breaks the
  // comparison.
  std::map<int, int> next;
  for (const auto& entry : ran) {
    EXPECT_EQ(entry.second, next[entry.first]) << "poster " << entry.first;
    next[entry.first] = entry.second + 1;
  }
}

TEST(EventLoopCpp, AClosureMayPostToItsOwnLoop) {
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  auto loop = std::make_shared<EventLoopCpp>(launcher, "self_post");
  std::vector<std::string> events;
  Latch done;
  // The inner closure must be queued and not run in place, hence "first ends" before "second". It
  // would also deadlock here if the loop held its queue lock while running a closure.
  loop->post([&] {
    loop->post([&] {
      events.push_back("second");
      done.open();
    });
    events.push_back("first ends");
  });
  ASSERT_TRUE(done.wait());
  EXPECT_EQ(events, (std::vector<std::string>{"first ends", "second"}));
}

TEST(EventLoopCpp, DestroyingWhileTheFirstOfTenRunsWaitsForItAndDropsTheRest) {
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  auto loop = std::make_shared<EventLoopCpp>(launcher, "destroy");
  Latch first_started, stopped;
  std::atomic<bool> first_done{false};
  std::atomic<bool> destroyed{false};
  std::atomic<bool> destroyed_while_running{false};
  std::atomic<int> others_ran{0};
  // The destructor has stopped the loop and not yet waited: the first
  // closure ends only then, so the other nine are still queued.
  loop->set_stopped_observer([&] { stopped.open(); });
  loop->post([&] {
    first_started.open();
    stopped.wait();
    // Sampled while the closure is still running. A true value would mean that the destructor had
    // returned too early.
    destroyed_while_running = destroyed.load();
    first_done = true;
  });
  for (int i = 0; i < 9; ++i) {
    loop->post([&] { ++others_ran; });
  }
  // The first closure must be running before destruction begins; if it were only queued, it could
  // be dropped like the others.
  ASSERT_TRUE(first_started.wait());

  std::atomic<bool> first_done_at_return{false};
  std::thread destroyer([&] {
    loop.reset();
    // Read right after reset() returns, on the same thread, to show that the wait was over by
    // then.
    first_done_at_return = first_done.load();
    destroyed = true;
  });
  destroyer.join();
  EXPECT_FALSE(destroyed_while_running) << "the destructor must wait for the running closure";
  EXPECT_TRUE(first_done_at_return);
  EXPECT_EQ(others_ran, 0);
}

TEST(EventLoopCpp, ReleasedByItsOwnClosureEndsWithoutWaitingForItself) {
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  std::atomic<bool> later_ran{false};
  Latch gate, closure_returned;
  {
    auto loop = std::make_shared<EventLoopCpp>(launcher, "self_release");
    // The closure's captured copy becomes the last owner; destroying the
    // closure on the loop thread destroys the loop there.
    loop->post([owner = loop, &gate, &closure_returned] {
      // Holds the closure until the test has dropped its own pointer, so that the captured copy is
      // surely the last owner.
      gate.wait();
      closure_returned.open();
    });
    // Queued behind the running closure; it must be dropped once the loop is destroyed.
    loop->post([&] { later_ran = true; });
    loop.reset();
  }
  gate.open();
  ASSERT_TRUE(closure_returned.wait());
  launcher.reset();  // joins the loop thread: it must have left the loop
  EXPECT_FALSE(later_ran);
}

// Here the loop is destroyed in the middle of a closure, not when the closure is released. The
// closure captures the holder, which is a pointer to the owning pointer, so it does not own the
// loop once the holder is reset.
TEST(EventLoopCpp, ClosureResettingTheLastOwnerDoesNotHang) {
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  Latch posted, released;
  auto holder = std::make_shared<std::shared_ptr<EventLoopCpp>>(
      std::make_shared<EventLoopCpp>(launcher, "self_reset"));
  (*holder)->post([holder, &posted, &released] {
    posted.wait();  // post() has returned before the loop goes
    holder->reset();
    // Runs after the loop object is gone, so the closure and its captures must outlive the loop
    // that is running them.
    released.open();
  });
  posted.open();
  ASSERT_TRUE(released.wait());
  launcher.reset();
}

TEST(EventLoopCpp, AThrowingClosureIsLoggedAndTheLoopGoesOn) {
  fakes::ScopedLogCapture log;
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  auto loop = std::make_shared<EventLoopCpp>(launcher, "throwing");
  Latch done;
  // Three failures in a row: a standard exception, a thrown int and an empty closure. The fourth
  // closure opens the latch only if the loop survived them all.
  loop->post([] { throw std::runtime_error("boom"); });
  loop->post([] { throw 7; });
  loop->post(std::function<void()>());
  loop->post([&] { done.open(); });
  ASSERT_TRUE(done.wait());
  loop.reset();
  const auto lines = log.capture->lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "e CorvelPlatformKit event loop closure failed: boom");
  EXPECT_EQ(lines[1], "e CorvelPlatformKit event loop closure failed with an unknown error");
  // The text of std::bad_function_call differs between standard libraries, so only the start of
  // the line is compared.
  EXPECT_EQ(lines[2].rfind("e CorvelPlatformKit event loop closure failed: ", 0), 0u) << lines[2];
}

TEST(EventLoopCpp, DestroyedBeforeItsThreadStartsDoesNotWaitAndTheLateThreadExits) {
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  launcher->defer = true;
  std::atomic<bool> ran{false};
  auto loop = std::make_shared<EventLoopCpp>(launcher, "late");
  loop->post([&] { ran = true; });
  loop.reset();  // must return although no loop thread runs yet
  // The thread starts after the loop object has been destroyed, so the task must reach the stop
  // state without touching that object.
  launcher->run_deferred();
  launcher.reset();  // joins: the late thread found stop and left
  EXPECT_FALSE(ran);
}

TEST(EventLoopCpp, StartThreadErrorReachesTheCallerAndALateRunDoesNothing) {
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  launcher->defer = true;
  launcher->fail = true;
  // The fake stores the task before it throws, as a launcher might that fails after taking the
  // task. The constructor fails, yet the task is still there to be run.
  EXPECT_THROW(std::make_shared<EventLoopCpp>(launcher, "failing"), std::runtime_error);
  ASSERT_EQ(launcher->deferred.size(), 1u);
  launcher->run_deferred();
  // Joins the late thread; finishing at all is the check, as there is no loop object left to
  // inspect.
  launcher.reset();
}

}  // namespace
}  // namespace engine_foundation
