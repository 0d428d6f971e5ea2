// The report menus over the real result files, menus and key queue.
#include "shell/reports.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/tests/screen_text.h"
#include "cases/tests/ui_script.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "shell/tests/recording_cases.h"
#include "shell/results_notice.h"
#include "shell/tests/saved_files.h"
#include "shell/tests/unsaved_results.h"

namespace {

class Reports : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset();
    results_reset();
    recording_cases_reset();
    for (unsigned id : {0u, 3u, 5u, 20u, 25u, 26u, 51u}) g_case_config.cases[id].flag = 1;
    root.mkdirs("/productinfo");
    ASSERT_EQ(0, test_result_mkdir());
    ASSERT_EQ(0, read_bin());
  }

  // The items a report logged, in order.
  std::vector<std::string> items_of(const char* report) {
    std::vector<std::string> items;
    std::string prefix = std::string(report) + ": mmitest <";
    for (const auto& line : log.lines()) {
      if (line.message.compare(0, prefix.size(), prefix) != 0) continue;
      std::string item = line.message.substr(line.message.find(">-") + 2);
      items.push_back(item.substr(0, item.size() - 1));  // without the newline
    }
    return items;
  }
  std::vector<std::string> saves() { return saved_files(log); }
  // The real report with recording handlers.
  report_menu recording(int (*real)(void)) {
    report_menu menu = real == show_pcba_test_result    ? board_report
                       : real == show_phone_test_result ? phone_report
                                                        : proposed_report;
    menu.rows = recording_report_table();
    return menu;
  }

  hosttest::FixtureRoot root;
  hosttest::LogCapture log;
  MemoryScreen screen;
  OperatorScript op;
  ScreenText text;
};

TEST(ReportWords, StoredValuesReadAsTheirWords) {
  struct {
    uint8_t stored;
    const char* word;
  } cases[] = {{0, "NA"}, {1, "PASS"}, {2, "FAIL"}, {3, "NS"}, {4, "NA"}, {255, "NA"}};
  for (const auto& c : cases) EXPECT_STREQ(c.word, report_word(c.stored)) << (int)c.stored;
}

TEST_F(Reports, EachReportShowsTheWordOfItsModesArray) {
  // The board report reads the board array, the other two the phone array.
  struct {
    int (*report)(void);
    const char* name;
    result_record* array;
    unsigned id;
    const char* title;
  } reports[] = {
      {show_pcba_test_result, "show_pcba_test_result", pcba_results, CASE_KEY, "Test Key"},
      {show_phone_test_result, "show_phone_test_result", phone_results, CASE_KEY, "Test Key"},
      {show_suggestion_test_result, "show_suggestion_test_result", phone_results, CASE_ACCELER_CALI,
       "Acceler Cali"},
  };
  for (const auto& r : reports) {
    for (uint8_t stored : {0, 1, 2, 3, 7}) {
      read_bin();
      r.array[r.id].result = stored;
      log.clear();
      op.press(KEY_POWER);
      EXPECT_EQ(0, r.report());
      std::string item = std::string(r.title) + ":" + report_word(stored);
      std::vector<std::string> items = items_of(r.name);
      EXPECT_NE(items.end(), std::find(items.begin(), items.end(), item))
          << r.name << " " << (int)stored << "\n"
          << log.dump();
    }
  }
  EXPECT_TRUE(saves().empty());
}

TEST_F(Reports, ReportsListTheirRowsWhereSupported) {
  struct {
    int (*report)(void);
    const char* name;
    uint8_t mode;
    const char* title;
    std::vector<std::string> items;
    size_t all;  // items with every case supported
  } reports[] = {
      {show_pcba_test_result,
       "show_pcba_test_result",
       MODE_PCBA,
       "> Board Test Report",
       {"Test Backlight:NA", "Test Key:NA", "test mtv:NA"},
       32},
      {show_phone_test_result,
       "show_phone_test_result",
       MODE_PHONE,
       "> Phone Test Report",
       {"Test Lcd:NA", "Test Backlight:NA", "Test Key:NA", "test mtv:NA"},
       33},
      {show_suggestion_test_result,
       "show_suggestion_test_result",
       MODE_PROPOSED,
       "> Proposed Test Report",
       {"Test Tel:NA", "Test OTG:NA", "Acceler Cali:NA"},
       7},
  };
  for (const auto& r : reports) {
    log.clear();
    text.clear();
    op.press(KEY_POWER);
    EXPECT_EQ(0, r.report());
    EXPECT_EQ(r.items, items_of(r.name)) << r.name;
    EXPECT_EQ(r.mode, pcba_phone) << r.name;
    EXPECT_TRUE(text.has(r.title)) << r.name;
  }
  for (int id = 0; id < RESULT_RECORDS; id++) g_case_config.cases[id].flag = 1;
  for (const auto& r : reports) {
    log.clear();
    op.press(KEY_POWER);
    r.report();
    EXPECT_EQ(r.all, items_of(r.name).size()) << r.name;
  }
  // The proposed report logs every row it looks at, supported or not.
  EXPECT_EQ(7, log.count("show_suggestion_test_result: CASE_TEST_TEL = 26, ID = "));
  EXPECT_TRUE(log.contains("CASE_TEST_TEL = 26, ID = 54, NUM= 40"));
}

TEST(ReportTable, HoldsTheCasesInReportOrder) {
  const unsigned ids[REPORT_ROWS] = {0,  1,  2,  4,  5,  44, 3,  6,  49, 7,  50, 8,  9,  10,
                                     12, 16, 20, 14, 45, 15, 24, 13, 18, 35, 34, 31, 32, 36,
                                     21, 22, 23, 46, 41, 26, 25, 51, 52, 53, 54, 54};
  for (int i = 0; i < REPORT_ROWS; i++) {
    EXPECT_EQ(ids[i], case_row_case(&report_table[i].row)) << i;
    EXPECT_EQ(0, report_table[i].reserved) << i;
    EXPECT_NE(nullptr, report_table[i].row.handler) << i;
  }
  struct {
    int row;
    const char* title;
    int (*handler)(void);
  } own[] = {
      {3, "> Test Vibrator", test_vb_bl_start},
      {4, "> Test Backlight", test_vb_bl_start},
      {11, "> Test Flash", test_bcamera_start},
      {38, "> Proximity Manual Cali", cali_manual_prosensor_start},
      {39, "> Proximity Auto Cali", cali_auto_prosensor_start},
  };
  for (const auto& o : own) {
    EXPECT_STREQ(o.title, report_table[o.row].row.title);
    EXPECT_EQ(o.handler, report_table[o.row].row.handler) << o.title;
  }
}

TEST_F(Reports, PassingACaseFromTheBoardReportTurnsItsItemGreen) {
  pcba_results[CASE_KEY].result = RESULT_FAIL;
  report_menu menu = recording(show_pcba_test_result);
  op.press(2);               // touch on "Test Key:FAIL", the second item
  op.press(KEY_VOLUMEDOWN);  // the highlight moves on, the item shows its colour
  op.press(KEY_POWER);
  EXPECT_EQ(0, run_report(&menu));
  EXPECT_EQ(CaseRecorder::Events_t{"run 3"}, recorder().case_events());
  EXPECT_TRUE(text.has("Test Key:FAIL", ScreenText::kRed)) << text.dump();
  EXPECT_TRUE(text.has("Test Key:PASS", ScreenText::kGreen)) << text.dump();
  EXPECT_EQ(std::vector<std::string>{PCBA_RESULT_PATH}, saves());
  EXPECT_EQ(RESULT_PASS, root.read(PCBA_RESULT_PATH)[4 * CASE_KEY + 3]);
  EXPECT_TRUE(log.contains("show_pcba_test_result: mmitest select menu = <> Test Key>"));
  EXPECT_TRUE(
      log.contains("show_pcba_test_result: mmitest select menu = <> Test Key> consume time"));
}

TEST_F(Reports, TheProposedReportSavesThePhoneFileThenTheBoardFile) {
  report_menu menu = recording(show_suggestion_test_result);
  op.press(3);  // "Acceler Cali:NA"
  op.press(KEY_POWER);
  EXPECT_EQ(0, run_report(&menu));
  EXPECT_EQ(CaseRecorder::Events_t{"run 51"}, recorder().case_events());
  EXPECT_EQ((std::vector<std::string>{PHONE_RESULT_PATH, PCBA_RESULT_PATH}), saves());
  // The proposed mode stores into the phone array.
  EXPECT_EQ(RESULT_PASS, root.read(PHONE_RESULT_PATH)[4 * CASE_ACCELER_CALI + 3]);
}

// The reports show the notice while a file they save cannot be read or
// written: the proposed report saves both files, so either one counts.
TEST_F(Reports, ReportsShowWhenResultsAreNotBeingSaved) {
  struct Case {
    const char* what;
    int (*report)(void);
    void (*file)(const hosttest::FixtureRoot&, const char*);
    const char* path;
    bool before, after;  // notice on the report before the run; after it
  } cases[] = {
      {"board report, files fine", show_pcba_test_result, nullptr, nullptr, false, false},
      {"board report, board file unreadable", show_pcba_test_result, make_unreadable,
       PCBA_RESULT_PATH, true, true},
      {"board report, phone file unreadable", show_pcba_test_result, make_unreadable,
       PHONE_RESULT_PATH, false, false},
      {"phone report, phone file unwritable", show_phone_test_result, make_unwritable,
       PHONE_RESULT_PATH, false, true},
      {"proposed report, board file unwritable", show_suggestion_test_result, make_unwritable,
       PCBA_RESULT_PATH, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hosttest::FixtureRoot phone;
    phone.mkdirs("/productinfo");
    results_reset();
    recording_cases_reset();
    ASSERT_EQ(0, test_result_mkdir());
    if (c.file != nullptr) c.file(phone, c.path);
    read_bin();
    text.clear();
    report_menu menu = recording(c.report);
    bool before = false, after = false;
    op.press_when(2, [&] { return before = notice_in_frame(screen), true; });
    op.press_when(KEY_POWER, [&] { return after = notice_in_frame(screen), true; });
    EXPECT_EQ(0, run_report(&menu));
    EXPECT_EQ(1u, recorder().case_events().size());
    EXPECT_EQ(c.before, before);
    EXPECT_EQ(c.after, after);
    EXPECT_EQ(c.after, text.has(RESULTS_NOT_SAVED, ScreenText::kRed)) << text.dump();
  }
}

}  // namespace
