// The tracker holder's calibration, the face tracking task and the provider core.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <limits>
#include <mutex>
#include <thread>

#include "effects/face_tracker_provider.h"
#include "effects/invariant_exception.h"
#include "manual_clock.h"
#include "mienscan/script.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;
using nuvex::fx::ImageDescription;
using nuvex::tracking::FaceTracker;
using nuvex::tracking::FaceTrackerProvider;
using nuvex::tracking::PendingFaces;
using nuvex::tracking::TrackerHolder;
namespace script = nvx::script;

// The expected focal length is half the upright image's height divided by tan(fov / 2). At 90
// degrees 640x480 becomes 480x640, so 320 / tan(0.5) = 585.76; at 180 degrees the height stays
// 480, giving 240 / tan(0.5) = 439.32. The centre is half of each upright side. A zero angle
// divides by zero and yields infinity.
TEST(TrackerHolder, CalibratesForTheUprightImage) {
  const struct {
    int rotation;
    float fov;
    float focal, cx, cy;
  } cases[] = {
      {90, 1.0f, 585.76f, 240, 320},
      {270, 1.0f, 585.76f, 240, 320},
      {180, 1.0f, 439.32f, 320, 240},
      {0, 0.0f, std::numeric_limits<float>::infinity(), 320, 240},
  };
  for (const auto& c : cases) {
    script::reset();
    TrackerHolder holder(nullptr, std::make_shared<FaceTracker>(nullptr));
    ImageDescription d;
    d.width = 640;
    d.height = 480;
    d.stride = 640;
    d.rotation = c.rotation;
    d.fieldOfView = c.fov;
    std::vector<uint8_t> frame(640 * 480);
    holder.trackFrame(d, frame.data(), 1);
    const std::vector<float> cal = script::record().calibration;
    ASSERT_EQ(cal.size(), 4u);
    // Infinity minus infinity is NaN, which EXPECT_NEAR would reject, so the infinite case is
    // tested separately.
    if (std::isinf(c.focal)) {
      EXPECT_TRUE(std::isinf(cal[0]) && std::isinf(cal[1])) << c.rotation;
    } else {
      EXPECT_NEAR(cal[0], c.focal, 0.01) << c.rotation;
      EXPECT_NEAR(cal[1], c.focal, 0.01) << c.rotation;
    }
    EXPECT_FLOAT_EQ(cal[2], c.cx) << c.rotation;
    EXPECT_FLOAT_EQ(cal[3], c.cy) << c.rotation;
  }
  script::reset();
}

// The first check catches the exception by hand because EXPECT_THROW would not compare the
// message. The second shows that the provider's constructor refuses a null tracker as well.
TEST(TrackerHolder, RefusesANullTrackerAndSwitchesToTheHighPolyModel) {
  try {
    TrackerHolder holder(nullptr, nullptr);
    ADD_FAILURE() << "null tracker accepted";
  } catch (const nuvex::InvariantException& e) {
    EXPECT_STREQ(e.what(), "Precondition violation: null faceTracker_");
  }
  EXPECT_THROW(FaceTrackerProvider(nullptr, nullptr, 0, 0, 0, 1), nuvex::InvariantException);

  script::reset();
  effects_test::ModelFiles models;
  auto tracker = std::make_shared<FaceTracker>(nullptr);
  tracker->loadModels(models[0], models[1], models[2]);
  EXPECT_EQ(script::record().model, script::Model::model68);
  // Constructing the holder is enough to switch the model; no frame has to be tracked first.
  TrackerHolder holder(nullptr, tracker);
  EXPECT_EQ(script::record().model, script::Model::highPoly);
  script::reset();
}

// Each test builds its own provider core as a local, so the core is destroyed before the clock,
// tracker and frame buffer of the fixture.
class ProviderCore : public testing::Test {
 protected:
  void SetUp() override {
    script::reset();
    script::setDetection(false);
    tracker->loadModels(models[0], models[1], models[2]);
    description.width = 64;
    description.height = 48;
    description.stride = 64;
    description.fieldOfView = 1.0f;
    frame.assign(64 * 48, 7);
  }
  void TearDown() override { script::reset(); }

  // Passes the frame as a begin and end pointer. The shared description is changed in place, so
  // the rotation is set again on each call.
  void enqueue(FaceTrackerProvider& core, int rotation = 0) {
    description.rotation = rotation;
    core.enqueueFrame(description, frame.data(), frame.data() + frame.size());
  }

  // Result ages and waits move only when a test moves this clock.
  effects_test::ManualClock clock;
  effects_test::ModelFiles models;
  std::shared_ptr<FaceTracker> tracker = std::make_shared<FaceTracker>(nullptr);
  ImageDescription description;
  std::vector<uint8_t> frame;
};

TEST_F(ProviderCore, TheFutureYieldsTheFacesOfItsFrameAnyNumberOfTimes) {
  FaceTrackerProvider core(nullptr, tracker, 1000000, 2000000, 1000000, 1);
  core.setMaxFaces(2);
  // The faces are queued before the frame is enqueued, because tracking may start on another
  // thread as soon as the core has the frame.
  script::queueFaces({script::makeFace(10, 12, 4), script::makeFace(40, 20, 4)});
  enqueue(core);
  std::shared_ptr<PendingFaces> pending = core.getLatestResult();
  ASSERT_TRUE(pending);
  ASSERT_EQ(pending->future.wait_for(effects_test::kHungTestBound), std::future_status::ready);
  const std::vector<nuvex::tracking::FaceVO>& faces = pending->future.get();
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_FLOAT_EQ(faces[0].transform[12], 10);
  EXPECT_FLOAT_EQ(faces[1].transform[12], 40);
  EXPECT_EQ(pending->future.get().size(), 2u);
  // Reading a result does not use it up: while it is fresh, a second call returns the same object.
  EXPECT_EQ(core.getLatestResult(), pending);
  EXPECT_EQ(script::record().runs.back().maxFaces, 2);
}

TEST_F(ProviderCore, PublishesTheResultBeforeTrackingEnds) {
  // The hook captures these by reference and runs on the tracking side. They are declared before
  // the core, so they are destroyed after it.
  std::mutex m;
  std::condition_variable cv;
  bool inside = false, release = false;
  script::setRunHook([&] {
    std::unique_lock<std::mutex> lock(m);
    inside = true;
    cv.notify_all();
    // Waiting gives up the mutex, which lets the test thread take it below and set `release`. The
    // predicate covers spurious wake-ups and a release that comes first.
    cv.wait(lock, [&] { return release; });
  });
  FaceTrackerProvider core(nullptr, tracker, 1000000, 2000000, 1000000, 1);
  enqueue(core);
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, effects_test::kHungTestBound, [&] { return inside; }));
  }
  std::shared_ptr<PendingFaces> pending = core.getLatestResult();
  ASSERT_TRUE(pending);
  // A zero wait is a plain poll. A time-out here, with the hook still holding the tracker, shows
  // that the result was handed out before its faces existed.
  EXPECT_EQ(pending->future.wait_for(0ms), std::future_status::timeout);
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
    cv.notify_all();
  }
  EXPECT_EQ(pending->future.wait_for(effects_test::kHungTestBound), std::future_status::ready);
}

TEST_F(ProviderCore, HasNoResultBeforeAnyFrame) {
  FaceTrackerProvider core(nullptr, tracker, 1000, 30000, 1000000, 1);
  // Starts as a non-null object, so the null seen at the end must have come from getLatestResult.
  std::shared_ptr<PendingFaces> result = std::make_shared<PendingFaces>();
  // getLatestResult blocks until the manual clock moves, so it needs its own thread while the test
  // advances the time.
  std::thread engine([&] { result = core.getLatestResult(); });
  // The clock may move only after the other thread has begun its timed wait; a wait begun later
  // would count from the new time and not expire. The outcome is kept and checked after join(),
  // since leaving the test with a joinable thread would terminate the process.
  const bool waited = clock.awaitTimedWaits(1);
  // The constructor's 30000 equals 30000000 here, so the clock counts in units a thousand times
  // finer.
  clock.advance(30000000);  // the whole time-out
  engine.join();
  EXPECT_TRUE(waited);
  EXPECT_FALSE(result);
}

TEST_F(ProviderCore, AFailedFrameWakesItsWaitersAndTheNextFrameIsTracked) {
  effects_test::SoftErrors errors;
  FaceTrackerProvider core(nullptr, tracker, 1000, 2000000, 1000000, 1);
  // The tracker rejects a rotation of 361 with an InvariantException. It is stored in the future,
  // so the waiter wakes with a ready result and get() throws it.
  enqueue(core, 361);
  std::shared_ptr<PendingFaces> failed = core.getLatestResult();
  ASSERT_TRUE(failed);
  ASSERT_EQ(failed->future.wait_for(effects_test::kHungTestBound), std::future_status::ready);
  EXPECT_THROW(failed->future.get(), nuvex::InvariantException);

  // This is 10000 in the constructor's unit, past the 1000 given above. Without the step the
  // failed result could still count as fresh and be returned again.
  clock.advance(10000000);  // the failed result is no longer fresh
  script::queueFaces({script::makeFace(5, 5, 2)});
  enqueue(core, 0);
  std::shared_ptr<PendingFaces> next = core.getLatestResult();
  ASSERT_TRUE(next && next != failed);
  ASSERT_EQ(next->future.wait_for(effects_test::kHungTestBound), std::future_status::ready);
  EXPECT_EQ(next->future.get().size(), 1u);
}

}  // namespace
