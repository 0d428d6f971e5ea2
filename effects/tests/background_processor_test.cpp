// The frame slot, the worker loop and the result slot of the background processor.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "effects/background_processor.h"
#include "manual_clock.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;
using nuvex::fx::BackgroundProcessor;
using nuvex::fx::BackgroundResult;
using nuvex::fx::FramePacket;
using nuvex::fx::ImageDescription;
using nuvex::fx::ResultRecord;

// Tests the background processor through a fake task, a manual clock and hooks for allocation and
// shutdown. post() makes frames whose first byte is an id; FakeTask records that id in
// makeResult() and processFrame(), and the tests compare the recorded lists. The fake can hold the
// worker inside a frame, which lets a test fill the pending slot in a known order. Consumer runs
// waitForResult() on a second thread while the test moves the clock. The last test runs the
// jemalloc probe against fake entry points.
struct Result : BackgroundResult {
  explicit Result(uint8_t id) : id(id) {}
  uint8_t id;
};

// Records the frames it is given (identified by their first byte); can hold
// the worker inside processFrame until released, and can be told to throw.
class FakeTask : public nuvex::fx::BackgroundTask {
 public:
  ResultRecord makeResult(const FramePacket& frame) override {
    std::lock_guard<std::mutex> lock(mutex);
    made.push_back(frame.first[0]);
    // The record carries the frame's own timestamp, so a result is as old as its frame.
    return ResultRecord{std::make_shared<Result>(frame.first[0]), frame.timestamp};
  }

  void processFrame(const FramePacket& frame,
                    const std::shared_ptr<BackgroundResult>& latest) override {
    std::unique_lock<std::mutex> lock(mutex);
    processed.push_back(std::vector<uint8_t>(frame.first, frame.end));
    widths.push_back(frame.imageDescription.width);
    // A matching id shows that the result handed over belongs to this frame and not to an earlier
    // one.
    publishedBeforeProcessing.push_back(static_cast<Result*>(latest.get())->id == frame.first[0]);
    busy = true;
    changed.notify_all();
    // Waiting gives up the mutex, so release() can get in. With hold false the lock is kept from
    // setting busy to clearing it, and no other thread sees the frame half done.
    changed.wait(lock, [this] { return !hold; });
    busy = false;
    // Thrown after the frame is recorded and busy is cleared, so waitForProcessed() counts a
    // failing frame too. The default throwOn of -1 matches no byte.
    if (throwOn == frame.first[0]) throw std::runtime_error("task failed");
  }

  // Needs hold set before the frame is posted; otherwise busy rises and falls under one lock and
  // this wait fails after 30 seconds.
  void waitUntilBusy() {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 30s, [this] { return busy; }));
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex);
    hold = false;
    changed.notify_all();
  }
  // n counts from the start of the test, not from the previous call: once frames 1 and 4 are done,
  // n is 2.
  void waitForProcessed(size_t n) {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 30s, [&] { return processed.size() >= n && !busy; }));
  }
  std::vector<uint8_t> ids() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<uint8_t> out;
    for (const auto& p : processed) out.push_back(p[0]);
    return out;
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<uint8_t> made;
  std::vector<std::vector<uint8_t>> processed;
  std::vector<int> widths;
  std::vector<bool> publishedBeforeProcessing;
  bool hold = false;
  bool busy = false;
  int throwOn = -1;
};

void post(BackgroundProcessor& p, uint8_t id, size_t size = 16, int width = 4) {
  std::vector<uint8_t> bytes(size, id);
  // Byte i is id + i modulo 256, so a shifted or shortened copy shows. For id 1, byte 999 is 1000
  // mod 256 = 232.
  for (size_t i = 1; i < size; ++i) bytes[i] = static_cast<uint8_t>(id + i);
  ImageDescription d;
  d.width = width;
  p.post(d, bytes.data(), bytes.data() + bytes.size());
}

// Every test runs on a stopped clock: frame ages and result waits move only
// when the test moves them, and the clock shows when the worker is idle.
class BackgroundProcessorTest : public testing::Test {
 protected:
  // Processors are locals of the test bodies, so they are destroyed before this clock, which has
  // to outlive the waits begun on it.
  effects_test::ManualClock clock;
  std::shared_ptr<FakeTask> task = std::make_shared<FakeTask>();
};

Result* idOf(const ResultRecord& r) { return static_cast<Result*>(r.result.get()); }

TEST_F(BackgroundProcessorTest, CopiesTheFrameAndPublishesItsResultBeforeProcessing) {
  BackgroundProcessor processor(nullptr, task, 1000000, 1000000, 1000000);
  post(processor, 1, 1000, 320);
  task->waitForProcessed(1);
  ASSERT_EQ(task->processed.size(), 1u);
  EXPECT_EQ(task->processed[0].size(), 1000u);
  EXPECT_EQ(task->processed[0][999], static_cast<uint8_t>(1 + 999));
  EXPECT_EQ(task->widths[0], 320);
  EXPECT_TRUE(task->publishedBeforeProcessing[0]);
  ResultRecord r = processor.waitForResult();
  ASSERT_TRUE(r.result);
  EXPECT_EQ(idOf(r)->id, 1);
}

// Frame 1 occupies the worker while 2, 3 and 4 replace one another in the slot, so the worker
// finds just 4 when it comes back. The made list is checked as well, since a replaced frame must
// not get a result either.
TEST_F(BackgroundProcessorTest, KeepsOnlyTheNewestFrameWhileTheWorkerIsBusy) {
  task->hold = true;
  BackgroundProcessor processor(nullptr, task, 1000000, 1000000, 1000000);
  post(processor, 1);
  task->waitUntilBusy();
  post(processor, 2);
  post(processor, 3);
  post(processor, 4);
  task->release();
  task->waitForProcessed(2);
  ASSERT_TRUE(clock.awaitIdleWait());
  EXPECT_EQ(task->ids(), (std::vector<uint8_t>{1, 4}));
  EXPECT_EQ(task->made, (std::vector<uint8_t>{1, 4}));
}

TEST_F(BackgroundProcessorTest, DropsAFrameThatWaitedLongerThanTheMaximumAge) {
  task->hold = true;
  // The last argument is the maximum age in microseconds: 100000 is 100 ms, so the 150 ms below
  // are 50 ms too many.
  BackgroundProcessor processor(nullptr, task, 1000000, 1000000, 100000);
  post(processor, 1);
  task->waitUntilBusy();
  post(processor, 2);
  clock.advance(150000000);  // frame 2 waits 150 ms in the slot
  task->release();
  ASSERT_TRUE(clock.awaitIdleWait());  // frame 2 taken and dropped
  EXPECT_EQ(task->ids(), (std::vector<uint8_t>{1}));
  EXPECT_EQ(task->made, (std::vector<uint8_t>{1})) << "a result published for a stale frame";

  post(processor, 3);
  task->waitForProcessed(2);
  EXPECT_EQ(task->ids(), (std::vector<uint8_t>{1, 3}));
}

// Frame 2 is pending when the empty range takes its place, so neither reaches the task. Frame 3
// then shows that the worker still runs.
TEST_F(BackgroundProcessorTest, AnEmptyFrameReplacesThePendingOneButIsNeverProcessed) {
  task->hold = true;
  BackgroundProcessor processor(nullptr, task, 1000000, 1000000, 1000000);
  post(processor, 1);
  task->waitUntilBusy();
  post(processor, 2);
  processor.post(ImageDescription(), nullptr, nullptr);
  task->release();
  ASSERT_TRUE(clock.awaitIdleWait());
  EXPECT_EQ(task->ids(), (std::vector<uint8_t>{1}));
  post(processor, 3);
  task->waitForProcessed(2);
  EXPECT_EQ(task->ids(), (std::vector<uint8_t>{1, 3}));
}

// The shutdown hook captures nothing and finds the task through this pointer; the fixture keeps
// the task alive.
FakeTask* g_releasedAtShutdown = nullptr;

TEST_F(BackgroundProcessorTest, DestroyingWithAFramePendingFreesItUnprocessed) {
  task->hold = true;
  g_releasedAtShutdown = task.get();
  // Releasing frame 1 before shutdown began would let the worker take frame 2 and break the
  // expected lists.
  nuvex::fx::setShutdownHookForTesting([] { g_releasedAtShutdown->release(); });
  {
    BackgroundProcessor processor(nullptr, task, 1000000, 1000000, 1000000);
    post(processor, 1);
    task->waitUntilBusy();
    post(processor, 2);
  }  // frame 1 ends only once the worker is told to stop, with frame 2 pending
  nuvex::fx::setShutdownHookForTesting(nullptr);
  EXPECT_EQ(task->ids(), (std::vector<uint8_t>{1}));
  EXPECT_EQ(task->made, (std::vector<uint8_t>{1}));
}

TEST_F(BackgroundProcessorTest, AFailingTaskIsReportedAndTheWorkerGoesOn) {
  effects_test::SoftErrors errors;
  task->throwOn = 1;
  BackgroundProcessor processor(nullptr, task, 1000000, 1000000, 1000000);
  post(processor, 1);
  task->waitForProcessed(1);
  // The fake counts the frame before it throws, so the processed count alone does not prove that
  // the failure was reported. The idle wait does.
  ASSERT_TRUE(clock.awaitIdleWait());
  ASSERT_EQ(errors.count(), 1u);
  EXPECT_NE(errors.reports()[0].message.find("task failed"), std::string::npos);
  post(processor, 2);
  task->waitForProcessed(2);
  EXPECT_EQ(task->ids(), (std::vector<uint8_t>{1, 2}));
}

TEST_F(BackgroundProcessorTest, DropsTheFrameWhenItsBufferCannotBeAllocated) {
  BackgroundProcessor processor(nullptr, task, 1000000, 1000000, 1000000);
  // The failing allocator is in place just for the first post(), which copies its frame during the
  // call.
  nuvex::fx::setFrameAllocatorForTesting([](size_t) -> void* { return nullptr; });
  post(processor, 1);
  nuvex::fx::setFrameAllocatorForTesting(nullptr);
  ASSERT_TRUE(clock.awaitIdleWait());
  EXPECT_TRUE(task->ids().empty());
  post(processor, 2);
  task->waitForProcessed(1);
  EXPECT_EQ(task->ids(), (std::vector<uint8_t>{2}));
}

// The engine's wait for a result, on its own thread.
class Consumer {
 public:
  explicit Consumer(BackgroundProcessor& processor)
      : thread_([this, &processor] { record_ = processor.waitForResult(); }) {}
  // The join orders the thread's write before this read, so record_ needs no lock. Call it before
  // the Consumer goes: destroying a joinable std::thread ends the process.
  ResultRecord finish() {
    thread_.join();
    return record_;
  }

 private:
  // Declared before thread_ so that it exists when the thread starts and writes to it.
  ResultRecord record_;
  std::thread thread_;
};

// The freshness bound is inclusive: 500000 microseconds are the 500000000 nanoseconds the clock
// moves, and no timed wait begins.
TEST_F(BackgroundProcessorTest, AFreshResultIsReturnedWithoutWaiting) {
  BackgroundProcessor processor(nullptr, task, 500000, 2000000, 1000000);
  post(processor, 1);
  task->waitForProcessed(1);
  clock.advance(500000000);  // exactly as old as the freshness window allows
  ResultRecord r = processor.waitForResult();
  EXPECT_EQ(clock.timedWaitsBegun(), 0u);
  ASSERT_TRUE(r.result);
  EXPECT_EQ(idOf(r)->id, 1);
}

TEST_F(BackgroundProcessorTest, AStaleResultIsWaitedOnUntilAFreshOneIsPublished) {
  BackgroundProcessor processor(nullptr, task, 20000, 2000000, 1000000);
  post(processor, 1);
  task->waitForProcessed(1);
  clock.advance(60000000);
  Consumer consumer(processor);
  // The clock stands still from here, so the 2 second time-out cannot be reached and the
  // publication of frame 2 is what ends the wait.
  ASSERT_TRUE(clock.awaitTimedWaits(1));
  const int64_t before = clock.now();
  post(processor, 2);
  ResultRecord r = consumer.finish();
  ASSERT_TRUE(r.result);
  EXPECT_EQ(idOf(r)->id, 2);
  EXPECT_EQ(clock.now(), before) << "returned on the publication, not the time-out";
}

TEST_F(BackgroundProcessorTest, TheWaitGivesUpAtTheTimeOutWithTheLatestResult) {
  // The time-out of 50000 microseconds is 50000000 nanoseconds. After 49999999 the consumer begins
  // a second timed wait, and the last nanosecond ends it.
  BackgroundProcessor processor(nullptr, task, 1000, 50000, 1000000);
  {
    Consumer consumer(processor);
    ASSERT_TRUE(clock.awaitTimedWaits(1));
    clock.advance(49999999);  // a nanosecond short: the wait goes on
    ASSERT_TRUE(clock.awaitTimedWaits(2));
    clock.advance(1);
    EXPECT_FALSE(consumer.finish().result) << "no result yet: empty";
  }
  post(processor, 1);
  task->waitForProcessed(1);
  clock.advance(20000000);  // older than the freshness window
  // The first half's waits are in this total, so waits + 1 is reached when the new consumer begins
  // to wait.
  const size_t waits = clock.timedWaitsBegun();
  Consumer consumer(processor);
  ASSERT_TRUE(clock.awaitTimedWaits(waits + 1));
  clock.advance(50000000);
  ResultRecord stale = consumer.finish();
  ASSERT_TRUE(stale.result);
  EXPECT_EQ(idOf(stale)->id, 1);
}

// --- jemalloc probe ---------------------------------------------------------

struct FakeJemalloc {
  static uint64_t counter;
  static bool mallctlFails;
  static bool allocationCounts;
  static const char* missing;
  static int mallctl(const char* name, void* old, size_t* length, void*, size_t) {
    if (mallctlFails || std::strcmp(name, "thread.allocatedp") != 0) return 1;
    *static_cast<uint64_t**>(old) = &counter;
    *length = sizeof(uint64_t*);
    return 0;
  }
  // Only mallctl resolves to a function of the matching kind; the other symbols just count as
  // found.
  static void* lookup(const char* symbol) {
    if (missing && std::strcmp(symbol, missing) == 0) return nullptr;
    if (std::strcmp(symbol, "mallctl") == 0) return reinterpret_cast<void*>(&mallctl);
    return reinterpret_cast<void*>(&lookup);  // any non-null address
  }
  static void* allocate(size_t size) {
    if (allocationCounts) counter += size;
    static char kept[8];
    return kept;
  }
};
uint64_t FakeJemalloc::counter = 0;
bool FakeJemalloc::mallctlFails = false;
bool FakeJemalloc::allocationCounts = true;
const char* FakeJemalloc::missing = nullptr;

// The counter is not reset between cases, so the last case may start from a non-zero value: what
// counts is whether an allocation moves it.
TEST(JemallocProbe, FindsJemallocOnlyWhenEveryCheckPasses) {
  const struct {
    const char* name;
    const char* missing;
    bool mallctlFails;
    bool allocationCounts;
    bool expected;
  } cases[] = {
      {"all present, counter moves", nullptr, false, true, true},
      {"an entry point missing", "sdallocx", false, true, false},
      {"mallctl fails", nullptr, true, true, false},
      {"counter does not move", nullptr, false, false, false},
  };
  for (const auto& c : cases) {
    FakeJemalloc::missing = c.missing;
    FakeJemalloc::mallctlFails = c.mallctlFails;
    FakeJemalloc::allocationCounts = c.allocationCounts;
    EXPECT_EQ(nuvex::fx::probeJemalloc({&FakeJemalloc::lookup, &FakeJemalloc::allocate}),
              c.expected)
        << c.name;
  }
  // This process runs glibc's malloc: capacities are the requested sizes.
  EXPECT_EQ(nuvex::fx::frameBufferCapacity(1000), 1000u);
}

}  // namespace
