#include "shell/test_menus.h"

#include <android/log.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/config.h"
#include "base/results.h"
#include "cases/tests/ui_script.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "shell/case_tables.h"
#include "cases/tests/screen_text.h"
#include "shell/results_notice.h"
#include "shell/tests/saved_files.h"
#include "shell/tests/unsaved_results.h"

namespace {

// Touch on menu row k (1-based) of the page shown.
int touch_row(int k) { return k; }

class TestMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset();
    results_reset();
    pcba_phone = MODE_PHONE;
    for (unsigned id : {0u, 3u, 20u, 26u, 44u}) g_case_config.cases[id].flag = 1;
    root.mkdirs("/productinfo");
    ASSERT_EQ(0, test_result_mkdir());
    ASSERT_EQ(0, read_bin());
  }

  // The menu items a menu logged, in order.
  std::vector<std::string> items_of(const char* menu) {
    std::vector<std::string> items;
    std::string prefix = std::string(menu) + ": mmitest items[";
    for (const auto& line : log.lines()) {
      if (line.message.compare(0, prefix.size(), prefix) != 0) continue;
      size_t eq = line.message.find("]=");
      size_t comma = line.message.find(",pmenu[");
      items.push_back(line.message.substr(eq + 2, comma - eq - 2));
    }
    return items;
  }
  // Result files in the order they were saved.
  std::vector<std::string> saves() { return saved_files(log); }

  hosttest::FixtureRoot root;
  hosttest::LogCapture log;
  MemoryScreen screen;
  OperatorScript op;
};

TEST_F(TestMenus, ListOnlySupportedCasesInTableOrder) {
  struct Case {
    int (*menu)(void);
    const char* name;
    std::vector<std::string> items;
  } cases[] = {
      {show_pcba_test_menu,
       "show_pcba_test_menu",
       {"> Test LED", "> Test Key", "> test mtv", "> Test Tel"}},
      {show_phone_test_menu,
       "show_phone_test_menu",
       {"> Test Lcd", "> Test LED", "> Test Key", "> test mtv", "> Test Tel"}},
      {show_suggestion_test_menu, "show_suggestion_test_menu", {"> Test Tel"}},
  };
  for (const Case& c : cases) {
    op.press(KEY_POWER);
    EXPECT_EQ(0, c.menu());
    EXPECT_EQ(c.items, items_of(c.name)) << c.name;
  }
  EXPECT_TRUE(saves().empty());  // leaving without a run saves nothing
}

TEST_F(TestMenus, UnsupportedLedLeavesTheMenus) {
  g_case_config.cases[44].flag = 0;
  op.press(KEY_POWER);
  show_phone_test_menu();
  EXPECT_EQ((std::vector<std::string>{"> Test Lcd", "> Test Key", "> test mtv", "> Test Tel"}),
            items_of("show_phone_test_menu"));
}

TEST_F(TestMenus, EachMenuSavesTheFileOfItsMode) {
  // "> Test Key" with no configured keys passes at once.
  struct Case {
    int (*menu)(void);
    int row;  // 1-based row of the case to run
    uint8_t mode;
    std::vector<std::string> saved;
    uint8_t board_key, phone_key;  // key test result bytes afterwards
  } cases[] = {
      {show_pcba_test_menu, 2, MODE_PCBA, {PCBA_RESULT_PATH}, 1, 0},
      {show_phone_test_menu, 3, MODE_PHONE, {PHONE_RESULT_PATH}, 0, 1},
      {show_suggestion_test_menu, 1, MODE_PROPOSED, {PHONE_RESULT_PATH, PCBA_RESULT_PATH}, 0, 0},
  };
  for (const Case& c : cases) {
    unlink(root.path(PCBA_RESULT_PATH).c_str());
    unlink(root.path(PHONE_RESULT_PATH).c_str());
    ASSERT_EQ(0, test_result_mkdir());
    ASSERT_EQ(0, read_bin());
    log.clear();
    op.press(touch_row(c.row));
    op.press(KEY_POWER);
    EXPECT_EQ(0, c.menu());
    EXPECT_EQ(c.mode, pcba_phone);
    EXPECT_EQ(c.saved, saves()) << (int)c.mode;
    EXPECT_EQ(c.board_key, pcba_results[3].result) << (int)c.mode;
    EXPECT_EQ(c.phone_key, phone_results[3].result) << (int)c.mode;
    EXPECT_EQ((char)c.phone_key, root.read(PHONE_RESULT_PATH)[4 * 3 + 3]) << (int)c.mode;
  }
}

// A board file that cannot be read at start or written after the key case:
// what is stored, and where the red notice shows (the case's screen after
// the save, and the menu before and after the run).
TEST_F(TestMenus, UnsavedResultsAreShownOnTheCaseScreenAndTheMenu) {
  struct Case {
    const char* what;
    void (*board)(const hosttest::FixtureRoot&, const char*);
    bool menu_before, after;  // notice on the menu before the run; after it
    int stored_key;           // key result byte in the file afterwards; -1: no file
  } cases[] = {
      {"saved", nullptr, false, false, 1},
      {"unreadable at start", make_unreadable, true, true, -1},
      {"unwritable after the case", make_unwritable, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hosttest::FixtureRoot phone;
    phone.mkdirs("/productinfo");
    results_reset();
    ASSERT_EQ(0, test_result_mkdir());
    if (c.board != nullptr) c.board(phone, PCBA_RESULT_PATH);
    read_bin();
    ScreenText text;
    log.clear();
    bool before = false, after = false;
    op.press_when(touch_row(2), [&] { return before = notice_in_frame(screen), true; });
    op.press_when(KEY_POWER, [&] { return after = notice_in_frame(screen), true; });
    EXPECT_EQ(0, show_pcba_test_menu());
    EXPECT_EQ(1, pcba_results[3].result);  // the run's verdict, in memory
    std::string file = phone.read(PCBA_RESULT_PATH);
    EXPECT_EQ(c.stored_key, file.size() == RESULT_FILE_SIZE ? file[4 * 3 + 3] : -1);
    EXPECT_EQ(c.menu_before, before);
    EXPECT_EQ(c.after, after);
    // The key case's screen got it after the save.
    EXPECT_EQ(c.after ? 1 : 0, log.count("show_results_notice: " RESULTS_NOT_SAVED));
    EXPECT_EQ(c.after, text.has(RESULTS_NOT_SAVED, ScreenText::kRed)) << text.dump();
  }
}

TEST_F(TestMenus, MenuReopensAfterARunUntilLeft) {
  op.press(touch_row(3));  // > test mtv
  op.press(touch_row(2));  // > Test Key
  op.press(KEY_POWER);
  EXPECT_EQ(0, show_pcba_test_menu());
  EXPECT_EQ(2, log.count("show_pcba_test_menu: mmitest result="));
  EXPECT_TRUE(log.contains("mmitest select menu = <> test mtv>"));
  EXPECT_EQ(0, pcba_results[20].result);  // "test mtv" records nothing
  EXPECT_EQ(1, pcba_results[3].result);
}

TEST_F(TestMenus, PhoneInformationSavesNothingAndKeepsTheMode) {
  pcba_phone = MODE_PCBA;
  op.press(touch_row(2));  // > Version
  op.press(touch_row(9));  // below the last item: ignored
  op.press(KEY_POWER);
  EXPECT_EQ(0, show_phone_info_menu());
  EXPECT_EQ(MODE_PCBA, pcba_phone);
  EXPECT_TRUE(log.contains("show_phone_info_menu: mmitest select menu = <> Version>"));
  EXPECT_EQ(1, log.count("show_phone_info_menu: mmitest result="));
  EXPECT_TRUE(saves().empty());
}

TEST_F(TestMenus, EmptyMenuRunsNothing) {
  config_reset();
  op.press(touch_row(1));
  op.press(KEY_VOLUMEUP);  // select on an empty list
  op.press(KEY_POWER);
  EXPECT_EQ(0, show_pcba_test_menu());
  EXPECT_EQ(0, log.count("mmitest result="));
}

// The ids as the result files and PCBA.conf number them.
TEST(CaseTables, RowsNameTheirCasesInOrder) {
  struct Table {
    const char* name;
    const case_row* rows;
    std::vector<unsigned> ids;
  } tables[] = {
      {"auto", auto_test_table, {0,  1,  2,  5,  44, 3,  6,  49, 7,  50, 9,  10, 12, 16, 20, 14, 15,
                                 13, 18, 52, 51, 54, 35, 34, 31, 32, 41, 36, 21, 22, 23, 26, 25}},
      {"single", single_test_table, {0,  1,  2,  4,  44, 3,  6,  49, 7,  50, 9,
                                     10, 12, 16, 20, 14, 45, 15, 24, 13, 18, 35,
                                     34, 31, 32, 36, 41, 21, 22, 23, 26, 25, 46}},
      {"proposed", proposed_table, {26, 25, 51, 52, 53, 54, 54}},
      {"phone info", phone_info_table, {0, 0, 0}},
      {"pretest", pretest_table, {14, 15, 22, 21, 23}},
  };
  for (const Table& t : tables) {
    std::vector<unsigned> got;
    for (size_t i = 0; i < t.ids.size(); i++) got.push_back(case_row_case(&t.rows[i]));
    EXPECT_EQ(t.ids, got) << t.name;
  }
  EXPECT_EQ(AUTO_TEST_ROWS, (int)tables[0].ids.size());
  EXPECT_EQ(SINGLE_TEST_ROWS, (int)tables[1].ids.size());
  EXPECT_EQ(PROPOSED_ROWS, (int)tables[2].ids.size());
  EXPECT_EQ(PHONE_INFO_ROWS, (int)tables[3].ids.size());
  EXPECT_EQ(PRETEST_ROWS, (int)tables[4].ids.size());
}

TEST(CaseTables, BoardRowsNeverOfferTheLcdTest) {
  for (int i = 1; i < SINGLE_TEST_ROWS; i++) EXPECT_NE(0u, case_row_case(&single_test_table[i]));
  for (int i = 1; i < AUTO_TEST_ROWS; i++) EXPECT_NE(0u, case_row_case(&auto_test_table[i]));
  EXPECT_EQ(0u, case_row_case(&single_test_table[0]));
  EXPECT_EQ(0u, case_row_case(&auto_test_table[0]));
}

}  // namespace
