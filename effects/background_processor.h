// BackgroundProcessor moves per-frame work off the camera thread.
//
// It owns one worker thread, a slot for the newest frame not yet taken and a
// slot for the newest result. post() (camera thread) copies a frame and never
// waits for the work; a newer frame replaces an untaken older one, and a frame
// that waited longer than the maximum age is dropped. waitForResult() (engine
// thread) waits, up to a time-out, for a result fresh enough. The work is a
// BackgroundTask, run on the worker one frame at a time. Times and waits come
// from the clock of steady_clock.h. The task runs with no lock held, and the
// processor's locks are only held to move a frame or a result in or out.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

#include "effects/image_description.h"
#include "effects/logger.h"
#include "effects/steady_clock.h"
#include "thread_safety/mutex.h"

namespace nuvex {
namespace fx {

// One frame as the processor holds it: its format and a private malloc'd
// copy of its bytes. Movable, not copyable; frees its buffer.
struct FramePacket {
  FramePacket() = default;
  FramePacket(FramePacket&& other) noexcept;
  FramePacket& operator=(FramePacket&& other) noexcept;
  FramePacket(const FramePacket&) = delete;
  FramePacket& operator=(const FramePacket&) = delete;
  ~FramePacket();

  size_t size() const { return static_cast<size_t>(end - first); }
  bool empty() const { return first == end; }

  ImageDescription imageDescription;
  uint8_t* first = nullptr;
  uint8_t* end = nullptr;
  uint8_t* capacityEnd = nullptr;
  int64_t timestamp = 0;  // steady clock, nanoseconds, taken in post()
};

// The result object a task publishes for a frame.
struct BackgroundResult {
  virtual ~BackgroundResult() = default;
};

struct ResultRecord {
  std::shared_ptr<BackgroundResult> result;
  int64_t timestamp = 0;  // the frame's
};

class BackgroundTask {
 public:
  // Makes the result object of `frame`; it is published before processFrame().
  virtual ResultRecord makeResult(const FramePacket& frame) = 0;
  // Does the work of `frame`, completing `latest` (the result just published).
  virtual void processFrame(const FramePacket& frame,
                            const std::shared_ptr<BackgroundResult>& latest) = 0;
  virtual ~BackgroundTask() = default;
};

class BackgroundProcessor {
 public:
  // Durations in microseconds. Starts the worker thread.
  BackgroundProcessor(platform::Logger* logger, std::shared_ptr<BackgroundTask> task,
                      int64_t resultFreshness, int64_t resultWaitTimeout, int64_t maxFrameAge);
  // Stops and joins the worker; a frame still pending is freed unprocessed.
  ~BackgroundProcessor() EXCLUDES(frameMutex, resultMutex);
  BackgroundProcessor(const BackgroundProcessor&) = delete;
  BackgroundProcessor& operator=(const BackgroundProcessor&) = delete;

  // Copies [first, end) as the pending frame, replacing an untaken one. Drops
  // the frame when its buffer cannot be allocated.
  void post(const ImageDescription& description, const uint8_t* first, const uint8_t* end)
      EXCLUDES(frameMutex);

  // The latest result and its frame timestamp: at once when it is fresh
  // (its frame no older than the freshness window), else as soon as a fresh
  // one is published, else after the wait time-out (possibly stale or empty).
  ResultRecord waitForResult() EXCLUDES(resultMutex);

 private:
  // Tells the worker to stop and joins it; the worker takes both locks.
  void shutdown() EXCLUDES(frameMutex, resultMutex);
  void workerLoop() EXCLUDES(frameMutex, resultMutex);

  [[maybe_unused]] platform::Logger* logger;  // taken at construction; nothing logs through it yet
  std::shared_ptr<BackgroundTask> task;
  const int64_t resultFreshness;
  const int64_t resultWaitTimeout;
  const int64_t maxFrameAge;

  thread_safety::Mutex frameMutex;
  std::condition_variable frameAvailable;  // waited on under frameMutex
  FramePacket pendingFrame GUARDED_BY(frameMutex);
  bool stopRequested GUARDED_BY(frameMutex) = false;

  thread_safety::Mutex resultMutex;
  std::condition_variable resultAvailable;  // waited on under resultMutex
  std::shared_ptr<BackgroundResult> latestResult GUARDED_BY(resultMutex);
  int64_t latestResultTimestamp GUARDED_BY(resultMutex) = 0;

  std::thread worker;
};

// Called on the owner's thread when a processor's worker has been told to
// stop, before it is joined (null: nothing). For tests.
void setShutdownHookForTesting(void (*hook)());

// The usable capacity of a malloc block of `size` bytes: the allocator's
// real block size when the process allocator is jemalloc, else `size`.
size_t frameBufferCapacity(size_t size);

// What the jemalloc probe needs from the process; replaceable for tests.
struct AllocatorProbe {
  void* (*lookup)(const char* symbol);  // default: dlsym(RTLD_DEFAULT, ...)
  void* (*allocate)(size_t size);       // default: malloc
};

// Replaces the allocator of frame buffers (null restores malloc). For tests.
void setFrameAllocatorForTesting(void* (*allocate)(size_t size));

// Whether the allocator that `probe` reaches is jemalloc: all of its entry
// points are present, "thread.allocatedp" answers a pointer, and allocating
// one byte (kept for the life of the process) moves the thread's counter.
bool probeJemalloc(const AllocatorProbe& probe);

}  // namespace fx
}  // namespace nuvex
