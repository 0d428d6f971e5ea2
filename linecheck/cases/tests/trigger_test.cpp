// Sound trigger test against a fake trigger chip, the mixer stand-in, a
// firmware image in the fixture tree and the fake clock.
#include <android/log.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/sound_trigger_timeout.h"
#include "cases/soundtrigger_case.h"
#include "cases/tests/screen_text.h"
#include "cases/tests/ui_script.h"
#include "display/input_internal.h"
#include "display/tests/frame_check.h"
#include "platform/host/clock.h"
#include "platform/host/standins.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fake_trigger.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "platform/host/testing/wait.h"
#include "vendor/soundtrigger_chip.h"

namespace {

// Holds the clock of every thread but the handler's while the recognition
// runs. On the fake clock tik_tok's 31 seconds pass in no real time, so
// without this its time-out could beat a wake-up or an operator key that the
// test has already made, even one already queued, and draw its line on the
// verdict screen.
class TimeoutHeld {
 public:
  // Must be built on the thread that calls the handler, because that thread's id is the one let
  // through. It must also come after the operator script, whose clock table it wraps, and be
  // destroyed before it.
  TimeoutHeld() : handler_(pthread_self()) {
    self() = this;
    inner_ = clock_ops_in_use();
    ops_ = *inner_;
    ops_.sleep = sleep;
    clock_set_ops(&ops_);
  }
  ~TimeoutHeld() {
    clock_set_ops(inner_);
    self() = nullptr;
  }

 private:
  static TimeoutHeld*& self() {
    static TimeoutHeld* t;
    return t;
  }
  static int sleep(const struct timespec* d) {
    TimeoutHeld* t = self();
    // The handler's own sleeps pass straight on; any other thread stays here in real time until
    // the running flag is cleared.
    if (!pthread_equal(pthread_self(), t->handler_)) {
      // Bounded so that a broken case fails instead of hanging.
      if (!hosttest::poll_until([] { return !soundtrigger_running; })) {
        ADD_FAILURE() << "the recognition never ended";
      }
    }
    // The held sleep still takes place on the inner clock, so its fake time passes only after the
    // hold.
    return t->inner_->sleep(d);
  }
  pthread_t handler_;
  const clock_ops* inner_;
  clock_ops ops_;
};

// Nine bytes, none of them zero: building a string from a literal without a length would stop at
// the first zero byte.
const std::string kImage = "\x05\x06\x07\x08\xfe\xff\x01\x02\x03";

// Returns the mixer calls since the last reset as one line, in order, so a single comparison
// covers both the calls and their sequence.
std::string mixer_calls() {
  char calls[512];
  host_mixer_calls(calls, sizeof(calls));
  return calls;
}

// The verdict screen: the recognition line, what came after it, nothing
// else; the Start button of the prompt is gone.
void expect_verdict_screen(const frametest::frame& f, std::vector<frametest::text> row3,
                           std::vector<frametest::text> row4) {
  using namespace frametest;
  EXPECT_TRUE(row_reads(f, 2, {{0, "Recognition Starting...", kGreen}}));
  // The caller gives the contents of rows 3 and 4, since a time-out takes a line of its own and
  // moves the verdict down. An empty list expects no text in that row.
  EXPECT_TRUE(row_reads(f, 3, row3));
  EXPECT_TRUE(row_reads(f, 4, row4));
  EXPECT_TRUE(rows_blank(f, 5, 30));
  EXPECT_TRUE(button_shows(f, kPassButton, kShown, kGreen));
  EXPECT_TRUE(button_shows(f, kNextButton, kHidden));
  EXPECT_TRUE(button_shows(f, kFailButton, kShown, kRed));
}

class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    results_reset();
    pcba_phone = MODE_PHONE;
    host_mixer_reset();
    op.clock().set_real_wait_ms(50);
    root.write(SOUNDTRIGGER_FIRMWARE, kImage);
  }
  // A test may have switched the card or the control off, which would otherwise carry over to
  // whatever runs next.
  void TearDown() override { host_mixer_reset(); }
  // The chip's writes begin with "0", then the image, then "1", which starts the recognition. The
  // size is checked first because the third write may not have been made yet.
  bool recognising() const {
    std::vector<std::string> w = chip->writes();
    return w.size() >= 3 && w[2] == "1";
  }

  hosttest::FixtureRoot root;
  MemoryScreen screen;
  OperatorScript op;
  ScreenText text;
  hosttest::LogCapture log;
  hosttest::FakeKernel kernel;
  // Installed on `kernel`, which therefore has to be declared above it.
  std::shared_ptr<hosttest::FakeTrigger> chip = hosttest::FakeTrigger::install(kernel);
};

TEST_F(TriggerTest, WakeUpPassesAndCleanUpResetsEverything) {
  // Answers the Start prompt; without it the recognition would not begin.
  op.press(KEY_VIRTUAL_NEXT);
  // The chip's wake-up is waiting when the recognition starts.
  chip->report(1);
  TimeoutHeld held;
  EXPECT_EQ(1, test_soundtrigger_start()) << text.dump();
  EXPECT_EQ(1, phone_results[46].result);
  EXPECT_TRUE(text.has("Test Pass!", ScreenText::kGreen));
  EXPECT_TRUE(text.has_line("Initialization Complete, Press \"Start\" to Start Recognition...",
                            ScreenText::kGreen));
  // The first "0" comes before the image and the last one belongs to the clean-up. "1" and "stop"
  // enclose the recognition, so runs that never start it lack both.
  EXPECT_EQ(std::vector<std::string>({"0", kImage, "1", "stop", "0"}), chip->writes());
  EXPECT_EQ("open 0; get micbias2 power; set micbias2 power 0 1; set micbias2 power 0 0; close",
            mixer_calls());
  EXPECT_EQ(0, host_mixer_open_count());
  EXPECT_EQ(0, chip->open_count());
  EXPECT_EQ(0, soundtrigger_running.load());
  EXPECT_TRUE(log.contains("soundtrigger:wake up happened"));
  EXPECT_TRUE(log.contains("stop recogniton success!"));
  // Only the first six of the nine bytes are logged, as signed values, which is why two of them
  // are negative.
  EXPECT_TRUE(log.contains("data size 9 data 5 - 6 - 7 - 8 - -2 - -1\n")) << log.dump();
  expect_verdict_screen(screen.last_frame(), {{0, "Test Pass!", frametest::kGreen}}, {});
}

TEST_F(TriggerTest, NoWakeUpTimesOut) {
  // No TimeoutHeld here: tik_tok's sleeps run freely on the fake clock, so the time-out comes
  // without a real wait.
  op.press(KEY_VIRTUAL_NEXT);
  struct timespec before = op.clock().now();
  EXPECT_EQ(2, test_soundtrigger_start()) << text.dump();
  struct timespec after = op.clock().now();
  // Dropping the nanoseconds cannot make a full wait look too short: 31 s from 10.9 to 41.9 still
  // gives 41 - 10 = 31.
  EXPECT_GE(after.tv_sec - before.tv_sec, RECOGNITION_TIMEOUT_S);
  EXPECT_TRUE(text.has("Recognition Timeout!", ScreenText::kRed));
  EXPECT_TRUE(text.has("Test Fail!", ScreenText::kRed));
  EXPECT_EQ(2, phone_results[46].result);
  // The time-out line takes row 3, so the verdict stands in row 4 instead of row 3 as after a
  // wake-up.
  expect_verdict_screen(screen.last_frame(), {{0, "Recognition Timeout!", frametest::kRed}},
                        {{0, "Test Fail!", frametest::kRed}});
}

TEST_F(TriggerTest, FirmwareWriteResult) {
  struct Case {
    ssize_t result;  // of the image's write; -2: the whole image
    // A result of 1 counts as loaded although the image has nine bytes, while a short write of 8
    // counts as a failure, as does -1.
    bool loaded;
  } cases[] = {{-2, true}, {1, true}, {(ssize_t)kImage.size() - 1, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    results_reset();
    text.clear();
    chip->set_image_result(c.result);
    // Back at the Start prompt stores fail.
    if (c.loaded) op.press(KEY_BACK);
    EXPECT_EQ(2, test_soundtrigger_start());
    EXPECT_EQ(2, phone_results[46].result);
    // Both outcomes return 2, so the prompt's text is what tells a failed load from a loaded image
    // that the operator then left.
    EXPECT_EQ(!c.loaded,
              text.has_line("Initialization Failed! Please Try Again!", ScreenText::kRed));
    EXPECT_EQ(c.loaded, text.has_line("Initialization Complete, Press \"Start\" to Start "
                                      "Recognition...",
                                      ScreenText::kGreen));
    EXPECT_TRUE(text.has("Test Fail!", ScreenText::kRed));
  }
}

TEST_F(TriggerTest, StartPromptWaitsAgainOnPass) {
  // Volume down does not pass at the Start prompt; it only leads to a second wait, which Power
  // ends as a failure. The log has one line for each wait, hence the count of 2.
  op.press(KEY_VOLUMEDOWN);
  op.press(KEY_POWER);
  EXPECT_EQ(2, test_soundtrigger_start());
  EXPECT_EQ(2, log.count("mmitest waite key"));
  EXPECT_EQ(std::vector<std::string>({"0", kImage, "0"}), chip->writes());
}

TEST_F(TriggerTest, UnreadableImageReachesNothing) {
  struct Case {
    const char* name;
    bool present;
    std::string image;
  } cases[] = {{"missing", false, ""}, {"empty", true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tree and kernel take the place of the fixture's for this case, since SetUp has
    // already written a valid image into the fixture's tree.
    hosttest::FixtureRoot board;
    hosttest::FakeKernel k;
    auto node = hosttest::FakeTrigger::install(k);
    if (c.present) board.write(SOUNDTRIGGER_FIRMWARE, c.image);
    text.clear();
    EXPECT_EQ(2, test_soundtrigger_start());
    // An empty file is handled like a missing one: no image write reaches the chip, only the "0"
    // at the start and the one at the end.
    EXPECT_EQ(std::vector<std::string>({"0", "0"}), node->writes());
    EXPECT_TRUE(text.has_line("Initialization Failed! Please Try Again!", ScreenText::kRed));
  }
}

TEST_F(TriggerTest, ShortImageLogsOnlyItsBytes) {
  // Shorter than the six bytes logged for a full image, so the log line has to end after the third
  // value.
  root.write(SOUNDTRIGGER_FIRMWARE, std::string("\x01\x02\xff", 3));
  op.press(KEY_POWER);
  EXPECT_EQ(2, test_soundtrigger_start());
  EXPECT_TRUE(log.contains("data size 3 data 1 - 2 - -1\n")) << log.dump();
  // Write 0 is the initial "0", so the image is write 1. at() throws if that write is missing
  // instead of reading past the end.
  EXPECT_EQ(std::string("\x01\x02\xff", 3), chip->writes().at(1));
}

TEST_F(TriggerTest, MissingChipCardOrControl) {
  struct Case {
    const char* name;
    bool chip, card, control;
    // The mixer calls expected: none without a chip, as the load fails first; no close without a
    // card, as nothing was opened; a close but no set without the control.
    std::string mixer;
  } cases[] = {
      {"no chip", false, true, true, ""},
      {"no card", true, false, true, "open 0"},
      {"no control", true, true, false, "open 0; get micbias2 power; close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::FixtureRoot board;
    board.write(SOUNDTRIGGER_FIRMWARE, kImage);
    hosttest::FakeKernel k;
    std::shared_ptr<hosttest::FakeTrigger> node;
    if (c.chip) {
      node = hosttest::FakeTrigger::install(k);
    } else {
      k.fail_open(SOUNDTRIGGER_DEVICE, ENOENT);
    }
    // Clears the previous case's calls first; the card and control switches are then set for this
    // case.
    host_mixer_reset();
    host_mixer_set_card(c.card);
    host_mixer_set_control(c.control);
    results_reset();
    text.clear();
    // With the chip the firmware loads; no recognition comes in time.
    if (c.chip) op.press(KEY_VIRTUAL_NEXT);
    EXPECT_EQ(2, test_soundtrigger_start()) << text.dump();
    EXPECT_EQ(2, phone_results[46].result);
    EXPECT_EQ(c.mixer, mixer_calls());
    EXPECT_EQ(0, host_mixer_open_count());
    if (!c.chip) {
      EXPECT_TRUE(text.has_line("Initialization Failed! Please Try Again!", ScreenText::kRed));
    } else {
      // `node` is null without the chip, so it is used only in this branch.
      EXPECT_EQ(0, node->open_count());
    }
  }
}

TEST_F(TriggerTest, ChipThatIgnoresTheStopCannotHoldTheJoin) {
  // The chip neither answers the stop nor accepts it, so the handler has to finish without any
  // sign from it.
  chip->set_answers_stop(false);
  chip->fail_stop(true);
  op.press(KEY_VIRTUAL_NEXT);
  // Waits for the "1" write because volume down at the Start prompt would only make the prompt
  // wait again. Once the recognition runs, the same key is the operator's pass.
  op.press_when(KEY_VOLUMEDOWN, [&] { return recognising(); });
  TimeoutHeld held;
  EXPECT_EQ(1, test_soundtrigger_start());
  EXPECT_FALSE(log.contains("stop recogniton success!"));
  // The device must be closed even though the stop failed.
  EXPECT_EQ(0, chip->open_count());
}

}  // namespace
