// The face tracker wrapper over the mienscan stand-in, and the stand-in's
// orientation fix-up.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "effects/face_tracker.h"
#include "effects/invariant_exception.h"
#include "mienscan/face_tracker.h"
#include "mienscan/script.h"
#include "test_support.h"

namespace {

using nuvex::tracking::FaceTracker;
using nuvex::tracking::FaceVO;
namespace script = nvx::script;

// Worked example for 90 degrees: the left column read from the bottom up, 4 then 1, becomes the
// first row. Mirroring comes after the rotation and reverses each upright row, so {4, 1} turns
// into {1, 4}; mirroring first would have given {6, 3} as the first row.
TEST(FixImageOrientation, RotatesClockwiseMirrorsAndRepacksTheStride) {
  // 3 x 2 pixels, rows 4 bytes apart (the 9s are padding).
  const std::vector<uint8_t> image = {1, 2, 3, 9, 4, 5, 6, 9};
  const struct {
    nvx::ImageOrientation orientation;
    bool mirror;
    int width, height;
    std::vector<uint8_t> upright;
  } cases[] = {
      {nvx::ImageOrientation_0, false, 3, 2, {1, 2, 3, 4, 5, 6}},
      {nvx::ImageOrientation_90, false, 2, 3, {4, 1, 5, 2, 6, 3}},
      {nvx::ImageOrientation_180, false, 3, 2, {6, 5, 4, 3, 2, 1}},
      {nvx::ImageOrientation_270, false, 2, 3, {3, 6, 2, 5, 1, 4}},
      {nvx::ImageOrientation_0, true, 3, 2, {3, 2, 1, 6, 5, 4}},
      {nvx::ImageOrientation_90, true, 2, 3, {1, 4, 2, 5, 3, 6}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> upright, scratch;
    // The sizes start at -1 so that an output left unset fails the comparison.
    int w = -1, h = -1;
    nvx::fix_image_orientation(image.data(), 3, 2, 4, c.orientation, c.mirror, upright, scratch, w,
                               h);
    EXPECT_EQ(w, c.width) << c.orientation << c.mirror;
    EXPECT_EQ(h, c.height) << c.orientation << c.mirror;
    EXPECT_EQ(upright, c.upright) << c.orientation << c.mirror;
  }
}

// The tracker carries faces and geometry from one track() call to the next, and several tests
// depend on it. Each test gets a new fixture, so nothing is carried between tests.
class FaceTrackerTest : public testing::Test {
 protected:
  void SetUp() override {
    script::reset();
    script::setDetection(false);
    tracker.loadModels(models[0], models[1], models[2]);
  }
  void TearDown() override { script::reset(); }

  // Tracks a blank frame of the given geometry.
  int track(int width, int height, int rotation, bool flag = false, int maxFaces = 4) {
    // A zero or negative side gives an empty buffer instead of a huge size from the conversion to
    // size_t. The width is also passed as the stride, so these frames have no padding.
    frame.assign(
        static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0),
        0);
    // Clearing keeps faces of an earlier call from being taken for results of this one.
    out.clear();
    return tracker.track(frame.data(), width, height, width, rotation, flag, out, maxFaces);
  }
  // Needs at least one recorded run, since back() on an empty vector is undefined. The run is
  // returned as a copy.
  script::RunCall lastRun() { return script::record().runs.back(); }

  effects_test::ModelFiles models;
  FaceTracker tracker{nullptr};
  std::vector<uint8_t> frame;
  std::vector<FaceVO> out;
};

// Degrees are divided by 90 without rounding: 45 gives 0 turns, 100 gives 1 and swaps 8x4 to 4x8,
// and 360 gives 4, a full turn that leaves the image as it was. The range check is on the degrees
// themselves, so 361 is refused although it would also divide to 4.
TEST_F(FaceTrackerTest, TruncatesTheRotationToQuarterTurnsAndRejectsOthers) {
  const struct {
    int rotation;
    int uprightWidth, uprightHeight;
  } accepted[] = {{0, 8, 4}, {45, 8, 4}, {100, 4, 8}, {180, 8, 4}, {270, 4, 8}, {360, 8, 4}};
  for (const auto& c : accepted) {
    track(8, 4, c.rotation);
    EXPECT_EQ(lastRun().width, c.uprightWidth) << c.rotation;
    EXPECT_EQ(lastRun().height, c.uprightHeight) << c.rotation;
    EXPECT_EQ(lastRun().stride, c.uprightWidth) << c.rotation;
    EXPECT_FLOAT_EQ(lastRun().threshold, 0.8f);
  }
  for (int rotation : {361, -90}) {
    // The count is taken before the call to show that a refused rotation throws before the tracker
    // runs.
    const size_t runs = script::record().runs.size();
    try {
      track(8, 4, rotation);
      ADD_FAILURE() << rotation << " accepted";
    } catch (const nuvex::InvariantException& e) {
      EXPECT_STREQ(e.what(), "invalid degrees parameter");
    }
    EXPECT_EQ(script::record().runs.size(), runs);
  }
}

// Known faces survive a change of size only if the aspect ratio, rotation and flag stay the same.
// From 640x480 to 1280x960 both sides double, so landmarks are scaled by 2; 1280x720 changes the
// ratio, so the faces are dropped. A half turn drops them too, although the upright size is
// unchanged.
TEST_F(FaceTrackerTest, FollowsFacesIntoANewGeometryOrStartsAfresh) {
  const struct {
    const char* name;
    int width, height, rotation;
    bool flag;
    float landmarkScale;  // 0: faces cleared
  } cases[] = {
      {"nothing changed", 640, 480, 0, false, 1.0f},
      {"size doubled", 1280, 960, 0, false, 2.0f},
      {"aspect changed", 1280, 720, 0, false, 0.0f},
      {"rotation changed", 640, 480, 180, false, 0.0f},
      {"only the flag changed", 640, 480, 0, true, 0.0f},
      {"quarter turn of the same frame", 640, 480, 90, false, 0.0f},
  };
  for (const auto& c : cases) {
    script::reset();
    script::setDetection(false);
    const nvx::face face = script::makeFace(100, 80, 20);
    // One list is queued for each of the two runs. The first track() finds the face, and the
    // second run's input shows what was carried over.
    script::queueFaces({face});
    script::queueFaces({face});  // the tracker keeps following it
    track(640, 480, 0);
    track(c.width, c.height, c.rotation, c.flag);
    // lastRun() returns a temporary; binding a reference to its member extends the life of the
    // whole object to the end of the loop body.
    const std::vector<nvx::face>& in = lastRun().facesIn;
    if (c.landmarkScale == 0.0f) {
      EXPECT_TRUE(in.empty()) << c.name;
    } else {
      ASSERT_EQ(in.size(), 1u) << c.name;
      EXPECT_FLOAT_EQ(in[0].landmarks[0], face.landmarks[0] * c.landmarkScale) << c.name;
      EXPECT_FLOAT_EQ(in[0].landmarks[1], face.landmarks[1] * c.landmarkScale) << c.name;
      // The transform is passed on unscaled: its entry 12 stays at 100 even when the landmarks are
      // doubled.
      EXPECT_FLOAT_EQ(in[0].transform[12], face.transform[12]) << c.name;
    }
  }
}

// The limit is applied to the faces carried over, before the run. Three are found first; with a
// limit of 1 the first of them, at x = 10, goes in. That call returns 0 because no further faces
// were queued.
TEST_F(FaceTrackerTest, DropsFacesBeyondTheMaximumBeforeTracking) {
  script::queueFaces(
      {script::makeFace(10, 10, 3), script::makeFace(20, 10, 3), script::makeFace(30, 10, 3)});
  EXPECT_EQ(track(64, 48, 0, false, 3), 3);
  EXPECT_EQ(track(64, 48, 0, false, 1), 0);
  ASSERT_EQ(lastRun().facesIn.size(), 1u);
  EXPECT_FLOAT_EQ(lastRun().facesIn[0].transform[12], 10);
  EXPECT_EQ(lastRun().maxFaces, 1);

  // A negative maximum is raised to 0, which also empties the list of carried faces.
  track(64, 48, 0, false, -3);
  EXPECT_EQ(lastRun().maxFaces, 0);
  EXPECT_TRUE(lastRun().facesIn.empty());
}

TEST_F(FaceTrackerTest, RetriesAStillImageOnlyWhenStillCaptureIsOn) {
  track(16, 16, 0);
  EXPECT_EQ(script::record().runs.size(), 1u);
  tracker.setStillImageCapture(true);
  // Static faces are served to a still run. The ordinary run finds nothing, so a second run
  // follows with the still flag set: one run from the first call and two from this one make three.
  script::queueStaticFaces({script::makeFace(8, 8, 2)});
  EXPECT_EQ(track(16, 16, 0), 1);
  const auto runs = script::record().runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[1].still);
  EXPECT_TRUE(runs[2].still);
}

// Each scope uses a new tracker, so a model choice or a failed load does not carry over to the
// next tracker.
TEST(FaceTrackerModels, SelectsTheModelChosenBeforeOrAfterLoading) {
  script::reset();
  effects_test::ModelFiles models;
  {
    FaceTracker tracker(nullptr);
    tracker.setHighPolyModel(true);
    // Before loading, the choice is just remembered; no selection reaches the engine until
    // loadModels applies it.
    EXPECT_TRUE(script::record().modelSelections.empty());
    tracker.loadModels(models[0], models[1], models[2]);
    EXPECT_EQ(script::record().model, script::Model::highPoly);
    tracker.setHighPolyModel(false);
    EXPECT_EQ(script::record().model, script::Model::model68);
  }
  {
    FaceTracker tracker(nullptr);
    tracker.loadModels(models[0], models[1], models[2]);
    EXPECT_EQ(script::record().model, script::Model::model68);
    EXPECT_EQ(script::record().modelPaths,
              (std::vector<std::string>{models[0], models[1], models[2]}));
  }
  {
    FaceTracker tracker(nullptr);
    EXPECT_THROW(tracker.loadModels(models[0], models.missing(), models[2]), std::runtime_error);
    // The element with brightness 0.7 is a marker. After a failed load, track() returns 0 and
    // leaves the caller's list untouched rather than clearing it.
    std::vector<FaceVO> out(1);
    out[0].brightness = 0.7f;
    std::vector<uint8_t> frame(64, 0);
    EXPECT_EQ(tracker.track(frame.data(), 8, 8, 8, 0, false, out, 1), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FLOAT_EQ(out[0].brightness, 0.7f);
  }
  script::reset();
}

TEST_F(FaceTrackerTest, PassesRandomSamplingToTrackerAndAverage) {
  tracker.setRandomSampling(false);
  // One recorded value in each list shows that the setting was forwarded once to the tracker and
  // once to the averaging.
  EXPECT_EQ(script::record().randomSampling, std::vector<bool>{false});
  EXPECT_EQ(script::record().seeds, std::vector<bool>{false});
}

// The average is divided by 255, so 51 gives 0.2. An average of 0 is reported as 0.001, which
// keeps the brightness above zero.
TEST_F(FaceTrackerTest, ScalesTheAverageBrightnessAndNeverReportsZero) {
  const struct {
    float average;
    float brightness;
  } cases[] = {{0.0f, 0.001f}, {255.0f, 1.0f}, {51.0f, 0.2f}};
  for (const auto& c : cases) {
    script::setAverage(c.average);
    script::queueFaces({script::makeFace(4, 4, 2)});
    ASSERT_EQ(track(8, 8, 0), 1);
    EXPECT_FLOAT_EQ(out[0].brightness, c.brightness) << c.average;
  }
}

// The face is centred on (-5, 3) and reaches 10 pixels each way, so it spans x -15 to 5 and y -7
// to 13. In an 8x4 image that is cut to x 0 to 5 and y 0 to 3, where 3 is the index of the last
// row.
TEST_F(FaceTrackerTest, ClampsTheAveragedRegionToTheUprightImage) {
  script::queueFaces({script::makeFace(-5, 3, 10)});
  ASSERT_EQ(track(8, 4, 0), 1);
  const auto updates = script::record().updates;
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].x0, 0);
  EXPECT_EQ(updates[0].x1, 5);
  EXPECT_EQ(updates[0].y0, 0);
  EXPECT_EQ(updates[0].y1, 3);
}

// With a width of 0 there is no pixel to average, but the face is still counted and returned.
TEST_F(FaceTrackerTest, ADegenerateFrameSkipsTheAverage) {
  script::queueFaces({script::makeFace(1, 1, 1)});
  EXPECT_EQ(track(0, 480, 0), 1);
  EXPECT_TRUE(script::record().updates.empty());
}

TEST_F(FaceTrackerTest, ConvertsFacesToRecordsReportingOddListLengths) {
  effects_test::SoftErrors errors;
  // This face has 10 landmark values and 2000 mesh values, neither the expected length. Each list
  // raises one soft error, and the good face adds none, hence the two errors below.
  nvx::face odd = script::makeFace(30, 40, 5, 10, 2000);
  nvx::face good = script::makeFace(60, 40, 5);
  script::queueFaces({odd, good});
  // The system clock is read before and after the call to bracket the timestamp in nanoseconds.
  const int64_t before = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  ASSERT_EQ(track(100, 80, 0), 2);
  const int64_t after = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  EXPECT_EQ(errors.count(), 2u);

  ASSERT_EQ(out.size(), 2u);
  EXPECT_FLOAT_EQ(out[0].transform[12], 30);
  EXPECT_FLOAT_EQ(out[0].transform[0], 1);
  EXPECT_FLOAT_EQ(out[0].landmarks[9], odd.landmarks[9]);
  // A list that is too short is copied as far as it goes, and the rest of the record is zero.
  EXPECT_FLOAT_EQ(out[0].landmarks[10], 0);
  EXPECT_FLOAT_EQ(out[0].meshVertices[1070], odd.mesh[1070]);
  EXPECT_FLOAT_EQ(out[1].landmarks[135], good.landmarks[135]);
  // Faces of one frame share a single timestamp.
  EXPECT_EQ(out[0].timestamp, out[1].timestamp);
  EXPECT_GE(out[0].timestamp, before);
  EXPECT_LE(out[0].timestamp, after);
}

}  // namespace
