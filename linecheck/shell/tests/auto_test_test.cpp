// The auto tests over recording case handlers and recording radio calls, on
// a fixture root with the real result files, menus and key queue.
#include "shell/auto_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/results.h"
#include "cases/tests/clock_gate.h"
#include "cases/tests/screen_text.h"
#include "cases/tests/ui_script.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "shell/results_notice.h"
#include "shell/tests/recording_cases.h"
#include "shell/tests/saved_files.h"
#include "shell/tests/unsaved_results.h"
#include "display/tests/text_ink.h"
#include "platform/host/testing/wait.h"

namespace {

using Events = CaseRecorder::Events_t;

// Copies, so that the pairs below need no definition of the members.
const uint32_t kGreen = ScreenText::kGreen;
// These two colours are what the summary's PASS and FAIL lines are compared with.
const uint32_t kRed = ScreenText::kRed;

// Index of `event` in `events`, or -1.
int index_of(const Events& events, const std::string& event) {
  // Gives the first match. The -1 for a missing event sorts before each real index, which matters
  // wherever two positions are compared with EXPECT_LT.
  for (size_t i = 0; i < events.size(); i++) {
    if (events[i] == event) return (int)i;
  }
  return -1;
}

// Each test scripts the recorder and the operator's keys, runs an auto test and then compares
// recorded events, drawn text and saved files. Members are destroyed in reverse order, so the gate
// goes first, while the gps_start_parked it reads still exists.
class AutoTest : public ::testing::Test {
 protected:
  // The directory is made before support(), which creates and reads the result files. Of the
  // default cases, 1, 3, 5, 20 and 25 run on their own, while 14, 15, 21, 22 and 23 are pre-tests
  // judged in the summary.
  void SetUp() override {
    config_reset();
    results_reset();
    recording_cases_reset();
    root.mkdirs("/productinfo");
    support({1, 3, 5, 14, 15, 20, 21, 22, 23, 25});
  }

  // Starts a round from a known state and can be called again within a test. The old files are
  // unlinked before read_bin(), or the verdicts of an earlier round would be loaded again. A
  // failed ASSERT here leaves only this helper, not the calling test.
  void support(std::vector<unsigned> ids) {
    config_reset();
    g_case_config.cases[0].flag = 1;  // the LCD case, for the phone test
    for (unsigned id : ids) g_case_config.cases[id].flag = 1;
    unlink(root.path(PCBA_RESULT_PATH).c_str());
    unlink(root.path(PHONE_RESULT_PATH).c_str());
    results_reset();
    ASSERT_EQ(0, test_result_mkdir());
    ASSERT_EQ(0, read_bin());
  }

  auto_test board() { return recording_auto_test(MODE_PCBA); }
  auto_test phone() { return recording_auto_test(MODE_PHONE); }

  // Result files in the order they were saved.
  std::vector<std::string> saves() { return saved_files(log); }
  // The summary's lines as drawn, with their colours.
  std::vector<std::pair<std::string, uint32_t>> summary_lines() {
    // Picks out verdict lines by their ": PASS" or ": FAIL" ending, so titles and button labels
    // stay out. The order is the order of drawing, and a line drawn twice would be listed twice.
    std::vector<std::pair<std::string, uint32_t>> lines;
    for (const auto& t : text.all()) {
      if (t.text.find(": PASS") != std::string::npos ||
          t.text.find(": FAIL") != std::string::npos) {
        lines.push_back({t.text, t.rgb});
      }
    }
    return lines;
  }
  // Each case takes four bytes and the result is the last of them: case 5 is at 4 * 5 + 3 = 23.
  // The file must exist and reach that far, as the index is not checked.
  uint8_t stored(const char* path, unsigned id) { return (uint8_t)root.read(path)[4 * id + 3]; }

  hosttest::FixtureRoot root;
  hosttest::LogCapture log;
  MemoryScreen screen;
  OperatorScript op;
  ScreenText text;
  // Time moves on only once every early radio start of the run has returned,
  // or waits for ever where a test says so.
  std::function<bool()> gps_start_parked = [] { return false; };
  // An unsupported radio counts as finished, because waiting for a start that never comes would
  // hold the clock for ever. A parked GPS start counts too, so that a deadline can still pass
  // while it hangs.
  ClockGate gate{[this] {
    Events radio = recorder().radio_events();
    auto done = [&](const char* event) { return index_of(radio, event) >= 0; };
    return (!case_supported(CASE_GPS) || done("gps_open done") || gps_start_parked()) &&
           (!case_supported(CASE_WIFI) || done("wifi_scan_start done")) &&
           (!case_supported(CASE_BLUETOOTH) || done("bt_scan_start done"));
  }};
};

// Runs the same checks for both modes. The expected order is that of the run list, not of the ids:
// case 5 comes before 3, and pre-test 22 before 21. The phone run has case 0 in addition, which
// support() flags on each call.
TEST_F(AutoTest, RunsTheSupportedCasesOfItsRowsAndJudgesThePreTestsInTheSummary) {
  struct Case {
    const char* name;
    auto_test test;
    Events runs;
    const char* file;
  } cases[] = {
      {"board", board(), {"run 1", "run 5", "run 3", "run 20", "run 25"}, PCBA_RESULT_PATH},
      {"phone",
       phone(),
       {"run 0", "run 1", "run 5", "run 3", "run 20", "run 25"},
       PHONE_RESULT_PATH},
  };
  for (Case& c : cases) {
    // The recorder, log and drawn text are emptied for each mode, or the second round would also
    // see the events and saves of the first.
    recording_cases_reset();
    log.clear();
    text.clear();
    op.press(KEY_VIRTUAL_FAIL);  // "Back"
    EXPECT_EQ(0, run_auto_test(&c.test));
    // The cases that run come first, then the pre-tests, so one comparison checks both the order
    // and that nothing else ran.
    Events expected = c.runs;
    for (const char* pre : {"pretest 14", "pretest 15", "pretest 22", "pretest 21", "pretest 23"}) {
      expected.push_back(pre);
    }
    EXPECT_EQ(expected, recorder().case_events()) << c.name;
    EXPECT_EQ(c.test.mode, pcba_phone) << c.name;
    // Comparing the whole list proves a single save, and that the other mode's file was not
    // written.
    EXPECT_EQ(std::vector<std::string>{c.file}, saves()) << c.name;
    EXPECT_EQ(RESULT_PASS, stored(c.file, 5)) << c.name;
    EXPECT_EQ(RESULT_PASS, stored(c.file, 23)) << c.name;
    EXPECT_TRUE(text.has("> Multi Test Report")) << c.name;
    EXPECT_EQ(0, text.count("> Test Sdcard")) << c.name << ": no pre-test screen";
    EXPECT_TRUE(log.contains("mmitest break, id=14")) << c.name;
    // The two modes word this line differently: the phone run has a comma after "Do".
    EXPECT_TRUE(log.contains(c.test.mode == MODE_PCBA ? "mmitest Do id=3" : "mmitest Do, id=3"))
        << c.name;
    EXPECT_TRUE(log.contains("mmitest select menu = <> Test Key> consume time = 0")) << c.name;
  }
}

TEST_F(AutoTest, UnsupportedCasesAreLeftOutOfTheRunTheSummaryAndTheEarlyStarts) {
  // Leaves one ordinary case and two pre-tests, with Bluetooth as the only radio.
  support({3, 14, 21});  // no GPS, no WiFi
  op.press(KEY_VIRTUAL_FAIL);
  auto_test test = board();
  run_auto_test(&test);
  EXPECT_EQ((Events{"run 3", "pretest 14", "pretest 21"}), recorder().case_events());
  Events radio = recorder().radio_events();
  EXPECT_EQ(-1, index_of(radio, "gps_open")) << "GPS never opened";
  EXPECT_EQ(-1, index_of(radio, "wifi_scan_start"));
  // Bluetooth is supported here, so its scan must still start. Without this check, a run that
  // started no radio at all would pass the two lines above.
  EXPECT_NE(-1, index_of(radio, "bt_scan_start"));
  EXPECT_EQ((std::vector<std::pair<std::string, uint32_t>>{{" Test Sdcard: PASS", kGreen},
                                                           {" Test Bluetooth: PASS", kGreen}}),
            summary_lines());
}

TEST_F(AutoTest, SummaryLinesInPreTestOrderGreenForPassRedForFail) {
  // Two failures among five pre-tests, placed so that red and green lines alternate at the top and
  // a colour carried over from the line before would show.
  recorder().script(14, {RESULT_FAIL});
  recorder().script(22, {RESULT_FAIL});
  frametest::frame summary;  // as shown when the retest offer waits
  // The condition runs when the key is about to be given, so it copies the frame the operator
  // would be looking at. It returns true at once, and the key then leaves the offer with "Back".
  op.press_when(KEY_VIRTUAL_FAIL, [&] {
    summary = screen.last_frame();
    return true;
  });
  auto_test test = board();
  run_auto_test(&test);
  EXPECT_EQ((std::vector<std::pair<std::string, uint32_t>>{{" Test Sdcard: FAIL", kRed},
                                                           {" Test SIM Card: PASS", kGreen},
                                                           {" Test WiFi: FAIL", kRed},
                                                           {" Test Bluetooth: PASS", kGreen},
                                                           {" Test GPS: PASS", kGreen}}),
            summary_lines())
      << text.dump();
  // Rows from 3 down, one flip a line, then the second's pause.
  std::vector<int> rows;
  // Collects the text rows of the same lines that summary_lines() picks, to check their positions
  // apart from their wording.
  for (const auto& t : text.all()) {
    if (t.text.find(": PASS") != std::string::npos || t.text.find(": FAIL") != std::string::npos)
      rows.push_back(t.row);
  }
  EXPECT_EQ((std::vector<int>{3, 4, 5, 6, 7}), rows);
  // The failure must reach the saved file as well as the screen.
  EXPECT_EQ(RESULT_FAIL, stored(PCBA_RESULT_PATH, 14));

  // What the operator reads: the lines, nothing else, and the two buttons
  // with "Retest Fail" inside its square.
  const std::vector<std::pair<std::string, uint32_t>> shown = {{" Test Sdcard: FAIL", kRed},
                                                               {" Test SIM Card: PASS", kGreen},
                                                               {" Test WiFi: FAIL", kRed},
                                                               {" Test Bluetooth: PASS", kGreen},
                                                               {" Test GPS: PASS", kGreen}};
  // Line i belongs on row 3 + i, so the five lines fill rows 3 to 7. That is why the blank check
  // below begins at row 8.
  for (size_t i = 0; i < shown.size(); i++) {
    EXPECT_TRUE(frametest::row_reads(summary, 3 + (int)i, {{0, shown[i].first, shown[i].second}}));
  }
  EXPECT_TRUE(frametest::rows_blank(summary, 8, 30));
  // The pass button must be hidden, while the next button is blue and the fail button red.
  EXPECT_TRUE(frametest::button_shows(summary, frametest::kPassButton, frametest::kHidden));
  EXPECT_TRUE(frametest::button_shows(summary, frametest::kNextButton, frametest::kShown,
                                      frametest::kBlue));
  EXPECT_TRUE(
      frametest::button_shows(summary, frametest::kFailButton, frametest::kShown, frametest::kRed));
  EXPECT_TRUE(frametest::band_outside_buttons_blank(summary));
}

TEST_F(AutoTest, NextOrVolumeUpFromACaseSavesAndReturnsAtOnce) {
  // Two endings in two modes make four rounds, and each must end the run in the same way.
  for (int ending : {UI_RESULT_NEXT, UI_RESULT_VOLUME_UP}) {
    for (uint8_t mode : {MODE_PCBA, MODE_PHONE}) {
      // Called again in each round to remove the file the last round saved, so that the verdict
      // read below comes from this run.
      support({1, 3, 5, 14, 15, 20, 21, 22, 23, 25});
      recording_cases_reset();
      log.clear();
      text.clear();
      // Case 1 passes and then case 5 returns the ending, so there is already one verdict to save
      // when the run stops. Cases 3 and 14 would come later and must not appear.
      recorder().script(1, {RESULT_PASS});
      recorder().script_return(5, {ending});
      auto_test test = recording_auto_test(mode);
      EXPECT_EQ(0, run_auto_test(&test));
      std::string name = std::to_string(ending) + "/" + std::to_string(mode);
      Events runs = recorder().case_events();
      // The ending case must be the last event recorded, with no pre-test after it.
      EXPECT_EQ("run 5", runs.back()) << name;
      EXPECT_EQ(-1, index_of(runs, "run 3")) << name;
      EXPECT_EQ(-1, index_of(runs, "pretest 14")) << name;
      const char* file = mode == MODE_PCBA ? PCBA_RESULT_PATH : PHONE_RESULT_PATH;
      EXPECT_EQ(std::vector<std::string>{file}, saves()) << name;
      // Leaving early must not lose the verdict of a case that had already finished.
      EXPECT_EQ(RESULT_PASS, stored(file, 1)) << name;
      EXPECT_FALSE(text.has("> Multi Test Report")) << name;
      EXPECT_FALSE(text.has("Retest")) << name;
      // The detached starts end on their own; wait for them before going on.
      EXPECT_TRUE(recorder().wait_for_radio("gps_open done")) << name;
      EXPECT_TRUE(log.wait_for("==== eng_bt_wifi_end ====")) << name;
      // Read only after the waits above, when the starts are over. Neither radio is closed when a
      // run ends this way.
      Events radio = recorder().radio_events();
      EXPECT_EQ(-1, index_of(radio, "gps_close")) << name;
      EXPECT_EQ(-1, index_of(radio, "wifi_close")) << name;
    }
  }
}

// A board run whose file cannot be read at start or written at the end:
// what is stored, whether the summary shows the notice while it offers the
// retest, and whether the run's last screen shows it after the save.
TEST_F(AutoTest, RunShowsWhenItsResultsAreNotBeingSaved) {
  struct Case {
    const char* what;
    void (*file)(const hosttest::FixtureRoot&, const char*);
    bool aborted;  // volume up from the first case
    bool on_summary, at_the_end;
    int stored;  // case 1's result byte afterwards; -1: no file
  } cases[] = {
      {"saved", nullptr, false, false, false, RESULT_PASS},
      {"unreadable at start", make_unreadable, false, true, true, -1},
      {"unwritable at the end", make_unwritable, false, false, true, RESULT_UNTESTED},
      {"unwritable, run aborted", make_unwritable, true, false, true, RESULT_UNTESTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support({1, 3, 14, 23});
    // The file is spoilt after support() has set it up, and the read_bin() below then sees it in
    // that state. The unreadable file is noticed there, before the run, while the unwritable one
    // is noticed only when the save fails. That is why on_summary differs between those rows.
    if (c.file != nullptr) c.file(root, PCBA_RESULT_PATH);
    read_bin();
    recording_cases_reset();
    log.clear();
    text.clear();
    if (c.aborted) recorder().script_return(1, {UI_RESULT_VOLUME_UP});
    bool summary = false;
    if (!c.aborted) {
      // The comma expression keeps whether the notice was on the screen and then returns true, so
      // the key is given at once.
      op.press_when(KEY_VIRTUAL_FAIL, [&] { return summary = notice_in_frame(screen), true; });
    }
    auto_test test = board();
    EXPECT_EQ(0, run_auto_test(&test));
    EXPECT_EQ(c.on_summary, summary);
    // Counts the log line of show_results_notice(), so showing the notice twice at the end of a
    // run would fail as well.
    EXPECT_EQ(c.at_the_end ? 1 : 0, log.count("show_results_notice: " RESULTS_NOT_SAVED));
    EXPECT_EQ(c.on_summary || c.at_the_end, text.has(RESULTS_NOT_SAVED, ScreenText::kRed));
    std::string file = root.read(PCBA_RESULT_PATH);
    // A file that does not have the full size gives -1. The unwritable rows expect RESULT_UNTESTED
    // for case 1, which means the verdict of the run did not reach the file.
    EXPECT_EQ(c.stored, file.size() == RESULT_FILE_SIZE ? file[4 * 1 + 3] : -1);
    // The aborted run's detached starts end on their own: wait for them.
    if (c.aborted) {
      EXPECT_TRUE(recorder().wait_for_radio("gps_open done"));
      EXPECT_TRUE(log.wait_for("==== eng_bt_wifi_end ===="));
    }
    // rmdir removes only empty directories, so the inner entry goes before its parent. On an
    // ordinary file or a missing path it fails without effect, which suits the rows that have no
    // such directory.
    rmdir(root.path(PCBA_RESULT_PATH ".tmp/x").c_str());
    rmdir(root.path(PCBA_RESULT_PATH ".tmp").c_str());
    rmdir(root.path(PCBA_RESULT_PATH).c_str());
  }
}

TEST_F(AutoTest, SlowRadioStartsAreJudgedAfterTheyEndAndClosedAfterThem) {
  // GPS and WiFi finish starting only once the last case has run.
  recorder().hold_radio_starts_until_case(CASE_OTG);
  op.press(KEY_VIRTUAL_FAIL);
  auto_test test = board();
  run_auto_test(&test);
  Events radio = recorder().radio_events();
  int gps_done = index_of(radio, "gps_open done");
  int wifi_done = index_of(radio, "wifi_scan_start done");
  // Checked before the comparisons, since a missing event's -1 would be less than each real
  // position and pass EXPECT_LT.
  ASSERT_NE(-1, gps_done);
  ASSERT_NE(-1, wifi_done);
  // A radio may be closed only after its own start has ended, and GPS is closed before WiFi.
  EXPECT_LT(gps_done, index_of(radio, "gps_close"));
  EXPECT_LT(wifi_done, index_of(radio, "wifi_close"));
  EXPECT_LT(index_of(radio, "gps_close"), index_of(radio, "wifi_close"));
  auto lines = summary_lines();
  // Stops the test here if a line is missing, because lines[2] and lines[4] are read next.
  ASSERT_EQ(5u, lines.size()) << text.dump();
  EXPECT_EQ(" Test WiFi: PASS", lines[2].first);
  EXPECT_EQ(" Test GPS: PASS", lines[4].first);
  EXPECT_EQ(RESULT_PASS, stored(PCBA_RESULT_PATH, CASE_GPS));
}

// Row 3 of a frame shows `line` in white, and nothing else.
bool frame_row3_shows(const gr_surface* s, const std::string& line) {
  // 35 * 2 + 69 = 139, so the area looked at runs from 104 to 139. The box around its white pixels
  // is compared with the box the line's text would fill, so extra white beside the text fails the
  // match.
  const int bottom = 35 * 2 + 69;  // text row 3
  inktest::box white = inktest::colour_box(s, ScreenText::kWhite, 0, bottom - 35, s->width, bottom);
  return white == inktest::text_box(line, 0, bottom);
}

TEST_F(AutoTest, SummaryTitleAndStartingLineAreUpWhileASlowGpsStarts) {
  support({3, 14, 15, 23});  // GPS the only radio
  // Atomic because the flip callback sets it while the scripted GPS start polls it, and the two
  // can be on different threads.
  std::atomic<bool> starting_shown{false};
  screen.on_flip([&](const gr_surface* s) {
    if (frame_row3_shows(s, "Still Starting: GPS")) starting_shown = true;
  });
  // The start takes 3 s from the moment the summary says it still starts.
  recorder().script_gps_open([&] {
    // The start waits until the line has really been shown and only then spends its 3000 ms. The
    // line therefore cannot be missed through timing.
    EXPECT_TRUE(hosttest::poll_until([&] { return starting_shown.load(); }));
    clock_sleep_ms(3000);
  });
  op.press(KEY_VIRTUAL_FAIL);
  struct timespec start = op.clock().now();
  auto_test test = board();
  EXPECT_EQ(0, run_auto_test(&test));
  struct timespec end = op.clock().now();
  EXPECT_TRUE(starting_shown) << text.dump();
  // The run cannot be shorter than the GPS start it waits for; a smaller figure would mean that it
  // went on without it.
  EXPECT_GE(timespec_diff_ms(&end, &start), 3000);
  int title = -1, starting = -1;
  auto all = text.all();
  for (size_t i = 0; i < all.size(); i++) {
    // Keeps the first drawing of the title but the last of the starting line.
    if (all[i].text == "> Multi Test Report" && title < 0) title = (int)i;
    if (all[i].text == "Still Starting: GPS") starting = (int)i;
  }
  EXPECT_LT(title, starting) << "the title comes first";
  EXPECT_EQ((std::vector<std::pair<std::string, uint32_t>>{{" Test Sdcard: PASS", kGreen},
                                                           {" Test SIM Card: PASS", kGreen},
                                                           {" Test GPS: PASS", kGreen}}),
            summary_lines());
  EXPECT_EQ(RESULT_PASS, stored(PCBA_RESULT_PATH, CASE_GPS));
  Events radio = recorder().radio_events();
  EXPECT_LT(index_of(radio, "gps_open done"), index_of(radio, "gps_close"));
  // The callback refers to the local starting_shown, so it is removed before that variable goes
  // out of scope.
  screen.on_flip(nullptr);
}

TEST_F(AutoTest, AGpsStartThatNeverEndsFailsGpsAndTheRunGoesOn) {
  support({3, 14, 15, 23});
  std::mutex mutex;
  std::condition_variable cv;
  bool parked = false, released = false;
  // The start blocks until the test releases it. cv.wait gives up the mutex while it waits, which
  // lets the gate's check take the same mutex and read parked.
  recorder().script_gps_open([&] {
    std::unique_lock<std::mutex> lock(mutex);
    parked = true;
    cv.wait(lock, [&] { return released; });
  });
  // Without this the gate would hold time back until the start had ended, and the deadline under
  // test would never arrive.
  gps_start_parked = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return parked;
  };
  op.press(KEY_VIRTUAL_FAIL);
  struct timespec start = op.clock().now();
  auto_test test = board();
  EXPECT_EQ(0, run_auto_test(&test));
  struct timespec end = op.clock().now();
  // The GPS deadline (its second and a margin) and the summary's pause.
  EXPECT_LE(timespec_diff_ms(&end, &start), 6000 + 1000);
  // Case 23 has no pretest event: with its start unfinished, GPS is failed without its pre-test
  // being run, while 14 and 15 are judged as usual.
  EXPECT_EQ((Events{"run 3", "pretest 14", "pretest 15"}), recorder().case_events());
  EXPECT_EQ((std::vector<std::pair<std::string, uint32_t>>{{" Test Sdcard: PASS", kGreen},
                                                           {" Test SIM Card: PASS", kGreen},
                                                           {" Test GPS: FAIL", kRed}}),
            summary_lines());
  EXPECT_EQ(RESULT_FAIL, stored(PCBA_RESULT_PATH, CASE_GPS));
  EXPECT_TRUE(log.contains("GPS start not done in time")) << log.dump();
  // The receiver is still being started: it is not closed under it.
  EXPECT_EQ(-1, index_of(recorder().radio_events(), "gps_close"));
  // The start ends long after its run, touching nothing the run freed.
  {
    // Changed under the mutex, so the waiting thread cannot check the flag, miss the change and
    // then sleep through the notify.
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
  }
  cv.notify_all();
  EXPECT_TRUE(recorder().wait_for_radio("gps_open done"));
  // The scripted start uses this test's mutex, condition variable and flag by reference, so it
  // must have ended before they go out of scope.
  EXPECT_TRUE(hosttest::poll_until([] { return recorder().radio_starts_running() == 0; }));
  // The gate outlives this function's locals, so the condition that refers to them is replaced
  // before they are gone.
  gps_start_parked = [] { return false; };
}

// The first verdict of a case is used in the run and the second in its retest. In the first row,
// case 1 passes at first and so is not retested; its second verdict, a FAIL, must stay unused and
// PASS must remain stored.
TEST_F(AutoTest, RetestRunsOnlyTheStoredFailuresInRunListOrder) {
  struct Case {
    const char* name;
    uint8_t mode;
    std::map<unsigned, std::vector<int>> verdicts;  // per run
    // Scripts what a handler returns, apart from the verdict it stores. In the volume up row, case
    // 5 returns UI_RESULT_VOLUME_UP on its second run, so case 20 is not retested although it
    // failed.
    std::map<unsigned, std::vector<int>> returns;
    int key;  // at the retest offer
    Events retested;
  } cases[] = {
      {"a case and a pre-test case fail",
       MODE_PCBA,
       {{3, {RESULT_FAIL, RESULT_PASS}},
        {1, {RESULT_PASS, RESULT_FAIL}},
        {23, {RESULT_FAIL, RESULT_PASS}}},
       {},
       KEY_VIRTUAL_NEXT,
       {"run 3", "run 23"}},
      {"the phone array in the phone test",
       MODE_PHONE,
       {{0, {RESULT_FAIL, RESULT_PASS}}, {25, {RESULT_FAIL, RESULT_PASS}}},
       {},
       KEY_VIRTUAL_NEXT,
       {"run 0", "run 25"}},
      {"volume up stops the retest",
       MODE_PCBA,
       {{5, {RESULT_FAIL, RESULT_FAIL}}, {20, {RESULT_FAIL}}},
       {{5, {RESULT_FAIL, UI_RESULT_VOLUME_UP}}},
       KEY_VIRTUAL_NEXT,
       {"run 5"}},
      {"nothing failed", MODE_PCBA, {}, {}, KEY_VIRTUAL_NEXT, {}},
      {"back", MODE_PCBA, {{3, {RESULT_FAIL}}}, {}, KEY_VIRTUAL_FAIL, {}},
  };
  for (Case& c : cases) {
    // Restores untested results for each row, so failures stored by an earlier row cannot be
    // picked up for retest.
    support({0, 1, 3, 5, 14, 15, 20, 21, 22, 23, 25});
    recording_cases_reset();
    log.clear();
    text.clear();
    for (auto& v : c.verdicts) recorder().script(v.first, v.second);
    for (auto& r : c.returns) recorder().script_return(r.first, r.second);
    op.press(c.key);
    auto_test test = recording_auto_test(c.mode);
    run_auto_test(&test);
    Events runs = recorder().case_events();
    // "pretest 23" is the last event of the summary, so whatever follows it belongs to the retest.
    // A retested pre-test case is recorded as "run 23", not as another pretest.
    int summary_end = index_of(runs, "pretest 23");
    ASSERT_NE(-1, summary_end) << c.name;
    EXPECT_EQ(c.retested, Events(runs.begin() + summary_end + 1, runs.end())) << c.name;
    // The line depends on the key alone: it is expected even in the row where nothing failed and
    // the retest has no case to run.
    EXPECT_EQ(c.key == KEY_VIRTUAL_NEXT, log.contains("mmitest retest fail cases!")) << c.name;
    const char* file = c.mode == MODE_PCBA ? PCBA_RESULT_PATH : PHONE_RESULT_PATH;
    // One save covers both the run and its retest. Since the file must hold the retest's verdicts,
    // that save has to come after the retest.
    EXPECT_EQ(std::vector<std::string>{file}, saves()) << c.name;
    for (auto& v : c.verdicts) {
      // A case that was not retested must keep its first verdict. One that was must show its last:
      // case 3 in the first row fails, then passes, and is stored as PASS.
      int last = c.retested.empty() || index_of(c.retested, "run " + std::to_string(v.first)) < 0
                     ? v.second.front()
                     : v.second.back();
      EXPECT_EQ(last, stored(file, v.first)) << c.name << ": case " << v.first;
    }
  }
  // The text is cleared for each row, so these two labels come from the last row, where the
  // operator chose to go back.
  EXPECT_TRUE(text.has("Retest"));
  EXPECT_TRUE(text.has("Back"));
}

}  // namespace
