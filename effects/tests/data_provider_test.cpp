// Frame checks, the copy into the pipeline and the model state of the
// Android face tracker data provider, driven without a JVM.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "effects/face_tracker_data_provider_android.h"
#include "effects/face_tracker_provider.h"
#include "mienscan/script.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;
using nuvex::dataprovider::android::FaceTrackerDataProviderAndroid;
namespace script = nvx::script;

class DataProvider : public testing::Test {
 protected:
  void SetUp() override {
    script::reset();
    script::setDetection(false);
  }
  void TearDown() override { script::reset(); }

  void ready() {
    provider.init(1000, 1000000, 1000000);
    provider.loadModels(models[0], models[1], models[2]);
  }
  // The upright image of the next tracked frame.
  std::vector<uint8_t> trackedImage() {
    auto pending = provider.getFaceTrackerProvider()->getLatestResult();
    EXPECT_TRUE(pending);
    if (!pending) return {};
    EXPECT_EQ(pending->future.wait_for(effects_test::kHungTestBound), std::future_status::ready);
    return script::record().lastImage;
  }

  effects_test::ModelFiles models;
  FaceTrackerDataProviderAndroid provider;
};

TEST_F(DataProvider, AcceptsYPlanesAndYuvFramesOfTheFormatOnly) {
  const struct {
    int width, height, stride;
    int64_t size;
    bool accepted;
  } cases[] = {
      {640, 480, 640, 307200, true},  // Y plane
      {640, 480, 640, 460800, true},  // YUV 4:2:0
      {640, 480, 640, 307199, false},
      {640, 480, 704, 337856, true},  // Y plane, last row unpadded
      {640, 480, 704, 337920, true},  // Y plane, padded rows
      {640, 480, 704, 506880, true},  // YUV 4:2:0, padded rows
      {640, 480, 704, 307200, false},
      {640, 480, 600, 288000, false},  // rows shorter than the image
      {640, 480, 600, 287960, false},
      {640, 0, 640, 0, false},
      {640, -2, 640, -1920, false},
      {0, 480, 640, 307200, false},
      {640, 480, 640, -1, false},
      {65536, 65536, 65536, 0, false},  // 2^32 bytes do not wrap to 0
      {0, 0, 0, 0, false},              // no format yet
  };
  ready();
  for (const auto& c : cases) {
    effects_test::SoftErrors errors;
    provider.setupImageSourceFacet(c.width, c.height, c.stride, 0, false);
    EXPECT_EQ(provider.canWriteImage(c.size), c.accepted)
        << c.width << "x" << c.height << " stride " << c.stride << " size " << c.size;
    EXPECT_EQ(errors.count(), c.accepted ? 0u : 1u);
  }
}

TEST_F(DataProvider, CopiesOnlyTheYPlaneRepackedFromItsStride) {
  ready();
  provider.setupImageSourceFacet(4, 2, 6, 0, false);
  // Y rows of 6 bytes (4 pixels and 2 padding), then the chroma planes.
  const std::vector<uint8_t> yuv = {1, 2, 3, 4, 0, 0, 5, 6, 7, 8, 0, 0, 9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(provider.offerFrame(yuv.data(), static_cast<int64_t>(yuv.size())));
  EXPECT_TRUE(provider.hasImageData());
  EXPECT_EQ(trackedImage(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DataProvider, ReportsABadSizeOncePerFormat) {
  ready();
  effects_test::SoftErrors errors;
  std::vector<uint8_t> frame(1000);
  provider.setupImageSourceFacet(640, 480, 640, 0, false);
  EXPECT_FALSE(provider.offerFrame(frame.data(), 1000));
  EXPECT_FALSE(provider.offerFrame(frame.data(), 999));
  std::vector<qzjni::SoftErrorReport> reports = errors.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].severity, 2);
  EXPECT_EQ(reports[0].category, "app");
  const std::string tail =
      ". Msg: Bad size of image data. Expected: Y plane or YUV planes. Received 1000, "
      "expected 307200 (for Y plane)";
  EXPECT_EQ(reports[0].message.rfind("Assert triggered on line: ", 0), 0u);
  ASSERT_GE(reports[0].message.size(), tail.size());
  EXPECT_EQ(reports[0].message.substr(reports[0].message.size() - tail.size()), tail);

  provider.setupImageSourceFacet(640, 480, 640, 0, false);
  EXPECT_FALSE(provider.offerFrame(frame.data(), 1000));
  EXPECT_EQ(errors.count(), 2u);
}

TEST_F(DataProvider, DropsFramesSilentlyUntilInitialisedWithModelsLoaded) {
  effects_test::SoftErrors errors;
  std::vector<uint8_t> frame(16);
  provider.setupImageSourceFacet(4, 4, 4, 0, false);
  EXPECT_FALSE(provider.offerFrame(frame.data(), 16));  // before init
  provider.init(1000, 1000, 1000000);
  EXPECT_FALSE(provider.offerFrame(frame.data(), 16));  // models not loaded
  provider.loadModels(models[0], models[1], models[2]);
  EXPECT_TRUE(provider.offerFrame(frame.data(), 16));
  provider.releaseModels();
  EXPECT_FALSE(provider.isFaceTrackerReady());
  EXPECT_FALSE(provider.hasImageData());
  EXPECT_FALSE(provider.offerFrame(frame.data(), 16));
  EXPECT_FALSE(provider.offerFrame(frame.data(), 3));  // no size check either
  provider.loadModels(models[0], models[1], models[2]);
  provider.destroy();
  EXPECT_FALSE(provider.getFaceTrackerProvider());
  EXPECT_FALSE(provider.offerFrame(frame.data(), 16));  // no pipeline
  provider.setMaxFaces(3);                              // dropped as well
  EXPECT_EQ(errors.count(), 0u);
}

TEST_F(DataProvider, LoadsModelsOnceUntilReleased) {
  provider.loadModels(models[0], models[1], models[2]);
  provider.loadModels(models[0], models[1], models[2]);
  EXPECT_EQ(script::record().modelLoads, 1);
  provider.releaseModels();
  provider.loadModels(models[0], models[1], models[2]);
  EXPECT_EQ(script::record().modelLoads, 2);
  EXPECT_TRUE(provider.isFaceTrackerReady());

  FaceTrackerDataProviderAndroid other;
  EXPECT_THROW(other.loadModels(models.missing(), models[1], models[2]), std::runtime_error);
  EXPECT_FALSE(other.isFaceTrackerReady());
}

TEST_F(DataProvider, InitReplacesThePipelineAndTheOldOneEndsWithItsLastOwner) {
  EXPECT_FALSE(provider.getFaceTrackerProvider());
  provider.init(1000, 1000, 1000);
  std::shared_ptr<nuvex::tracking::FaceTrackerProvider> first = provider.getFaceTrackerProvider();
  ASSERT_TRUE(first);
  EXPECT_EQ(script::record().model, script::Model::none);  // high-poly is chosen at load time
  // The new pipeline tracks the frame below: it must neither drop it as stale
  // nor give up waiting for it on a loaded machine.
  provider.init(1000, 1000000, 1000000);
  EXPECT_NE(provider.getFaceTrackerProvider(), first);
  std::weak_ptr<nuvex::tracking::FaceTrackerProvider> watch = first;
  first.reset();
  EXPECT_TRUE(watch.expired());
  provider.loadModels(models[0], models[1], models[2]);
  EXPECT_EQ(script::record().model, script::Model::highPoly);

  provider.setMaxFaces(3);
  provider.setupImageSourceFacet(4, 4, 4, 0, false);
  std::vector<uint8_t> frame(16);
  ASSERT_TRUE(provider.offerFrame(frame.data(), 16));
  trackedImage();
  const std::vector<script::RunCall> runs = script::record().runs;
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back().maxFaces, 3);
}

TEST_F(DataProvider, AFormatChangeNeverFallsBetweenAFramesCheckAndItsCopy) {
  ready();
  effects_test::SoftErrors errors;
  effects_test::QuietLogs quiet;  // the large format reports the small frames as bad sizes
  std::atomic<bool> stop{false};
  std::thread format([&] {
    while (!stop) {
      provider.setupImageSourceFacet(4, 4, 4, 0, false);
      provider.setupImageSourceFacet(640, 480, 640, 0, false);
    }
  });
  // Exactly a 4x4 Y plane: copying the large format's Y plane from it would
  // read far past its end (AddressSanitizer reports it).
  std::vector<uint8_t> frame(16, 1);
  for (int i = 0; i < 20000; ++i) provider.offerFrame(frame.data(), 16);
  stop = true;
  format.join();
}

TEST_F(DataProvider, FramesKeepFlowingWhileThePipelineIsReplacedAndFormatsChange) {
  ready();
  std::atomic<bool> stop{false};
  effects_test::Progress rounds;  // of both formats' frames
  std::thread camera([&] {
    std::vector<uint8_t> frame(64 * 48 * 3 / 2, 100);
    while (!stop) {
      provider.setupImageSourceFacet(64, 48, 64, 90, false);
      provider.offerFrame(frame.data(), static_cast<int64_t>(frame.size()));
      provider.setupImageSourceFacet(32, 24, 32, 0, true);
      provider.offerFrame(frame.data(), 32 * 24);
      rounds.advance();
    }
  });
  for (int i = 0; i < 50; ++i) {
    provider.init(1000, 1000, 1000000);
    provider.setFieldOfView(0.8f);
    if (i % 3 == 0) provider.destroy();
    // Two more rounds: a whole one met this pipeline (or none).
    EXPECT_TRUE(rounds.waitPast(rounds.count() + 1));
  }
  stop = true;
  camera.join();
}

}  // namespace
