// Camera-thread cost of handing one 1920x1080 Y plane to the face tracker
// data provider (size check, the one copy, the slot swap) beside a plain
// memcpy of the same bytes, and the worker's latency from post to makeResult.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "effects/background_processor.h"
#include "effects/face_tracker_data_provider_android.h"
#include "mienscan/script.h"
#include "testsupport/temp_dir.h"

namespace {

// Times three ways of copying the same 2,073,600 bytes on the calling thread and reports each as
// throughput, so the figures can be set side by side. The last benchmark posts a frame to a
// BackgroundProcessor instead. There a LatencyTask takes the time on the worker and hands it back
// under a mutex, and that value is reported in place of the loop's own time.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr size_t kYPlane = static_cast<size_t>(kWidth) * kHeight;

struct Models {
  Models() {
    dir = testsupport::make_temp_dir("/tmp/bench-effects-XXXXXX");
    for (const char* name : {"/a", "/b", "/c"}) {
      paths.push_back(dir + name);
      std::ofstream(paths.back()) << "model";
    }
  }
  ~Models() {
    // rmdir only removes an empty directory, so the files go first.
    for (const std::string& p : paths) std::remove(p.c_str());
    rmdir(dir.c_str());
  }
  std::string dir;
  std::vector<std::string> paths;
};

void BM_HandOffYPlaneToProvider(benchmark::State& state) {
  // Declared before the provider and so destroyed after it: the files outlast the object that was
  // given their paths.
  Models models;
  nvx::script::setDetection(false);  // keep the worker's tracking cheap: it is not measured here
  nuvex::dataprovider::android::FaceTrackerDataProviderAndroid provider;
  provider.init(10000, 100000, 100000);
  provider.loadModels(models.paths[0], models.paths[1], models.paths[2]);
  provider.setupImageSourceFacet(kWidth, kHeight, kWidth, 0, false);
  std::vector<uint8_t> frame(kYPlane, 90);
  for (auto _ : state) {
    bool taken = provider.offerFrame(frame.data(), static_cast<int64_t>(frame.size()));
    benchmark::DoNotOptimize(taken);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kYPlane));
  nvx::script::reset();
}
BENCHMARK(BM_HandOffYPlaneToProvider)->Unit(benchmark::kMicrosecond);

// Both buffers are allocated and written before the loop, so an iteration pays for the copy alone
// and not for first touching the pages.
void BM_PlainMemcpyOfYPlane(benchmark::State& state) {
  std::vector<uint8_t> frame(kYPlane, 90);
  std::vector<uint8_t> target(kYPlane);
  for (auto _ : state) {
    std::memcpy(target.data(), frame.data(), kYPlane);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kYPlane));
}
BENCHMARK(BM_PlainMemcpyOfYPlane)->Unit(benchmark::kMicrosecond);

void BM_MallocMemcpyFreeOfYPlane(benchmark::State& state) {
  std::vector<uint8_t> frame(kYPlane, 90);
  for (auto _ : state) {
    void* target = std::malloc(kYPlane);
    std::memcpy(target, frame.data(), kYPlane);
    // Lets the pointer escape; otherwise the compiler may drop the malloc, the copy and the free
    // together, as nothing reads the block.
    benchmark::DoNotOptimize(target);
    std::free(target);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kYPlane));
}
BENCHMARK(BM_MallocMemcpyFreeOfYPlane)->Unit(benchmark::kMicrosecond);

// Measures, on the worker, the time from the frame's post to makeResult.
class LatencyTask : public nuvex::fx::BackgroundTask {
 public:
  nuvex::fx::ResultRecord makeResult(const nuvex::fx::FramePacket& frame) override {
    // Read before taking the lock, so that waiting for the mutex does not count as latency.
    const int64_t latency = nuvex::fx::steadyNowNanos() - frame.timestamp;
    std::lock_guard<std::mutex> lock(mutex);
    lastLatency = latency;
    done = true;
    cv.notify_all();
    return {nullptr, frame.timestamp};
  }
  void processFrame(const nuvex::fx::FramePacket&,
                    const std::shared_ptr<nuvex::fx::BackgroundResult>&) override {}

  // Clears done on the way out, so that the next call waits for a new frame. A result that arrives
  // before the call is kept, but there is room for only one, so posts and waits must alternate.
  int64_t waitForLatency() {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [this] { return done; });
    done = false;
    return lastLatency;
  }

  std::mutex mutex;
  std::condition_variable cv;
  int64_t lastLatency = 0;
  bool done = false;
};

void BM_WorkerPostToMakeResult(benchmark::State& state) {
  auto task = std::make_shared<LatencyTask>();
  nuvex::fx::BackgroundProcessor processor(nullptr, task, 10000, 100000, 1000000);
  std::vector<uint8_t> frame(kYPlane, 90);
  nuvex::fx::ImageDescription d;
  d.width = kWidth;
  d.height = kHeight;
  d.stride = kWidth;
  for (auto _ : state) {
    processor.post(d, frame.data(), frame.data() + frame.size());
    // SetIterationTime takes seconds: a latency of 250,000 ns becomes 0.00025 and is shown as 250
    // us.
    state.SetIterationTime(static_cast<double>(task->waitForLatency()) * 1e-9);
  }
}
BENCHMARK(BM_WorkerPostToMakeResult)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
