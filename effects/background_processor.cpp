// BackgroundProcessor: the frame slot, the worker loop and the result slot.
#include "effects/background_processor.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "effects/soft_error.h"

namespace nuvex {
namespace fx {

using thread_safety::MutexLock;

namespace {

// Passes frames to a worker thread and results back through two single-entry slots, each with its
// own mutex and condition variable. post() fills the frame slot, workerLoop() empties it and
// publishes to the result slot, and waitForResult() reads that slot without clearing it.
// Destruction has to stop and join the worker before the slots and the task are released. The
// jemalloc probe serves post(), which uses it to learn how large a frame's block will really be.
std::atomic<void (*)()> g_shutdownHook{nullptr};

}  // namespace

void setShutdownHookForTesting(void (*hook)()) { g_shutdownHook = hook; }

// --- frame packets ---------------------------------------------------------

FramePacket::FramePacket(FramePacket&& other) noexcept { *this = std::move(other); }

// Frees the buffer held so far, then takes the other's pointers and nulls them, so one buffer
// never has two owners. The move constructor relies on this too: its members start null, and
// free(nullptr) does nothing. The self check keeps a packet from freeing its own bytes. Since the
// release is by free(), buffers must come from a malloc-compatible allocator.
FramePacket& FramePacket::operator=(FramePacket&& other) noexcept {
  if (this != &other) {
    std::free(first);
    imageDescription = other.imageDescription;
    first = std::exchange(other.first, nullptr);
    end = std::exchange(other.end, nullptr);
    capacityEnd = std::exchange(other.capacityEnd, nullptr);
    timestamp = std::exchange(other.timestamp, 0);
  }
  return *this;
}

FramePacket::~FramePacket() { std::free(first); }

// --- jemalloc probe --------------------------------------------------------

namespace {

void* lookupDefault(const char* symbol) { return dlsym(RTLD_DEFAULT, symbol); }
void* allocateDefault(size_t size) { return std::malloc(size); }

using Mallctl = int (*)(const char*, void*, size_t*, void*, size_t);
using Nallocx = size_t (*)(size_t, int);

// Written only inside the one-time initialiser of jemallocInUse(), so call that function before
// reading it.
Nallocx g_nallocx = nullptr;
std::atomic<void* (*)(size_t)> g_frameAllocate{&allocateDefault};

bool jemallocInUse() {
  // Static initialisation runs once even with several threads, so the probe's one-byte allocation
  // is made once here.
  static const bool inUse = [] {
    bool found = probeJemalloc(AllocatorProbe{&lookupDefault, &allocateDefault});
    if (found) g_nallocx = reinterpret_cast<Nallocx>(lookupDefault("nallocx"));
    return found;
  }();
  return inUse;
}

}  // namespace

bool probeJemalloc(const AllocatorProbe& probe) {
  static const char* const kEntryPoints[] = {
      "mallocx",  "rallocx", "xallocx", "sallocx",          "dallocx",
      "sdallocx", "nallocx", "mallctl", "mallctlnametomib", "mallctlbymib"};
  for (const char* name : kEntryPoints) {
    if (!probe.lookup(name)) return false;
  }
  auto mallctl = reinterpret_cast<Mallctl>(probe.lookup("mallctl"));
  uint64_t* allocated = nullptr;
  // mallctl reads this as the room available and writes back the size it stored, hence the second
  // check below.
  size_t length = sizeof allocated;
  if (mallctl("thread.allocatedp", &allocated, &length, nullptr, 0) != 0) return false;
  if (length != sizeof allocated || !allocated) return false;
  // The pointer refers to a live counter, so its value must be copied before the allocation. If
  // the jemalloc symbols exist but malloc is served by another allocator, the counter stays put
  // and the answer is false.
  const uint64_t before = *allocated;
  void* kept = probe.allocate(1);  // kept for the life of the process
  (void)kept;
  return *allocated != before;
}

void setFrameAllocatorForTesting(void* (*allocate)(size_t size)) {
  g_frameAllocate = allocate ? allocate : &allocateDefault;
}

size_t frameBufferCapacity(size_t size) {
  // nallocx is undefined for size 0, hence the first test. With jemalloc's usual size classes, a
  // request of 1000 bytes gives 1024.
  if (size > 0 && jemallocInUse() && g_nallocx) return g_nallocx(size, 0);
  return size;
}

// --- processor -------------------------------------------------------------

BackgroundProcessor::BackgroundProcessor(platform::Logger* logger,
                                         std::shared_ptr<BackgroundTask> task,
                                         int64_t resultFreshness, int64_t resultWaitTimeout,
                                         int64_t maxFrameAge)
    : logger(logger),
      task(std::move(task)),
      resultFreshness(resultFreshness),
      resultWaitTimeout(resultWaitTimeout),
      maxFrameAge(maxFrameAge) {
  // Started in the body, when every member is already initialised, because the worker uses them at
  // once.
  worker = std::thread(&BackgroundProcessor::workerLoop, this);
}

BackgroundProcessor::~BackgroundProcessor() {
  // Must come first: once the worker is joined, the slots can be cleared without their locks.
  shutdown();
  latestResult.reset();
  pendingFrame = FramePacket();
  task.reset();
}

void BackgroundProcessor::post(const ImageDescription& description, const uint8_t* first,
                               const uint8_t* end) {
  FramePacket packet;
  // An empty or reversed range gives a packet without a buffer. It still replaces the pending
  // frame, but the worker sleeps on, because empty() is also how it recognises a vacant slot.
  const size_t size = end > first ? static_cast<size_t>(end - first) : 0;
  if (size > 0) {
    const size_t capacity = frameBufferCapacity(size);
    auto* buffer = static_cast<uint8_t*>(g_frameAllocate.load()(capacity));
    if (!buffer) return;  // out of memory: the frame is dropped
    std::memcpy(buffer, first, size);
    packet.first = buffer;
    packet.end = buffer + size;
    packet.capacityEnd = buffer + capacity;
  }
  packet.imageDescription = description;
  packet.timestamp = steadyNowNanos();

  FramePacket replaced;
  {
    MutexLock lock(frameMutex);
    replaced = std::exchange(pendingFrame, std::move(packet));
  }
  frameAvailable.notify_one();
  // `replaced` frees the untaken older frame here, outside the lock.
}

void BackgroundProcessor::workerLoop() {
  for (;;) {
    FramePacket frame;
    {
      MutexLock lock(frameMutex);
      // The loop rechecks after spurious wake-ups. Moving the packet out below nulls its pointers,
      // which marks the slot vacant again.
      while (!stopRequested && pendingFrame.empty())
        waitUntilSteady(frameAvailable, lock.forWait(), kNoDeadline);
      if (stopRequested) return;
      frame = std::move(pendingFrame);
    }
    // maxFrameAge is in microseconds and timestamps in nanoseconds: a limit of 100,000 allows a
    // wait of 100,000,000 ns, or 0.1 s.
    if (frame.timestamp + maxFrameAge * 1000 < steadyNowNanos()) continue;  // stale

    // If makeResult() throws, the previous result stays published; if processFrame() throws, the
    // new one stays, as far as it was completed.
    try {
      ResultRecord result = task->makeResult(frame);
      {
        MutexLock lock(resultMutex);
        latestResult = result.result;
        latestResultTimestamp = result.timestamp;
      }
      resultAvailable.notify_one();
      task->processFrame(frame, result.result);
    } catch (const std::exception& e) {
      // The task failed on this frame; go on with the next one.
      NUVEX_SOFT_ASSERT_FAILED_MSG(e.what());
    } catch (...) {
      NUVEX_SOFT_ASSERT_FAILED();
    }
  }
}

ResultRecord BackgroundProcessor::waitForResult() {
  // Freshness is judged against the moment of the call, not against a clock that moves on during
  // the wait. With a freshness of 50,000 and a start of 1,000,000,000 ns, frames stamped
  // 950,000,000 or later are accepted.
  const int64_t start = steadyNowNanos();
  MutexLock lock(resultMutex);
  // The deadline is on the steady clock, so a wall-clock step cannot stretch
  // the wait.
  const int64_t deadline = steadyNowNanos() + resultWaitTimeout * 1000;
  while (latestResultTimestamp + resultFreshness * 1000 < start) {
    if (steadyNowNanos() >= deadline) break;
    waitUntilSteady(resultAvailable, lock.forWait(), deadline);
  }
  return ResultRecord{latestResult, latestResultTimestamp};
}

void BackgroundProcessor::shutdown() {
  {
    MutexLock lock(frameMutex);
    // Set under frameMutex so that the worker cannot miss it between testing the flag and going to
    // sleep.
    stopRequested = true;
  }
  frameAvailable.notify_one();
  if (void (*hook)() = g_shutdownHook.load()) hook();
  // join() on a thread that is not joinable would throw std::system_error.
  if (!worker.joinable()) {
    NUVEX_SOFT_ASSERT_FAILED();
    return;
  }
  worker.join();
}

}  // namespace fx
}  // namespace nuvex
