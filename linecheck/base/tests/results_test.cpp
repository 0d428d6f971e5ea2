#include "base/results.h"

#include <android/log.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/tests/file_mode.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"

namespace {

// 256 bytes: record n = {board, n, flag n, 0}.
std::string fresh_file(uint8_t board, const uint8_t* flags) {
  std::string s;
  for (int n = 0; n < RESULT_RECORDS; n++) {
    s += (char)board;
    s += (char)n;
    s += (char)flags[n];
    s += '\0';
  }
  return s;
}

// `file` with byte `at` set to `value`.
std::string with_byte(std::string file, size_t at, char value) {
  file[at] = value;
  return file;
}

class Results : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset();
    results_reset();
    pcba_phone = MODE_PHONE;
    root.mkdirs("/productinfo");
    chmod(root.path("/productinfo").c_str(), 0750);
  }
  void set_flags(const uint8_t* flags) {
    for (int n = 0; n < CASE_COUNT; n++) g_case_config.cases[n].flag = flags[n];
  }
  hosttest::FixtureRoot root;
};

TEST_F(Results, FreshFilesAreCreatedFromTheConfiguration) {
  uint8_t flags[CASE_COUNT] = {};
  flags[0] = 1;   // LCD
  flags[3] = 1;   // key
  flags[44] = 2;  // LED, offered but not counted
  set_flags(flags);

  EXPECT_EQ(0, test_result_mkdir());

  std::string phone = fresh_file(0, flags);
  flags[0] = 0;  // the board file never supports the LCD test
  std::string board = fresh_file(1, flags);
  EXPECT_EQ(board, root.read(PCBA_RESULT_PATH));
  EXPECT_EQ(phone, root.read(PHONE_RESULT_PATH));
  EXPECT_EQ(0644u, file_mode(root, PCBA_RESULT_PATH));
  EXPECT_EQ(0644u, file_mode(root, PHONE_RESULT_PATH));
  EXPECT_EQ(0750u, file_mode(root, "/productinfo"));  // the directory's mode is left alone
  EXPECT_FALSE(root.exists(PCBA_RESULT_PATH ".tmp"));
}

TEST_F(Results, ExistingFilesAreNotTouched) {
  root.write(PCBA_RESULT_PATH, "old board");
  EXPECT_EQ(0, test_result_mkdir());
  EXPECT_EQ("old board", root.read(PCBA_RESULT_PATH));
  EXPECT_EQ(256u, root.read(PHONE_RESULT_PATH).size());
}

TEST_F(Results, FailedCreationLeavesNoFileSoTheNextStartCreatesIt) {
  hosttest::LogCapture log;
  int ret = 0;
  with_file_size_limit(100, [&] { ret = test_result_mkdir(); });
  EXPECT_EQ(-1, ret);
  for (const char* path : {PCBA_RESULT_PATH, PHONE_RESULT_PATH}) {
    EXPECT_FALSE(root.exists(path)) << path;
    EXPECT_FALSE(root.exists(std::string(path) + ".tmp")) << path;
  }
  EXPECT_TRUE(log.contains("mmitest " PCBA_RESULT_PATH " write_len = -1.")) << log.dump();
  EXPECT_TRUE(log.contains("mmitest write " PHONE_RESULT_PATH " failed! write_len = -1."))
      << log.dump();

  EXPECT_EQ(0, test_result_mkdir());
  EXPECT_EQ(256u, root.read(PCBA_RESULT_PATH).size());
  EXPECT_EQ(256u, root.read(PHONE_RESULT_PATH).size());
}

TEST_F(Results, MissingDirectoryLeavesArraysEmptyAndSavesNothing) {
  hosttest::FixtureRoot bare;
  EXPECT_EQ(-1, test_result_mkdir());
  EXPECT_EQ(-1, read_bin());
  set_case_result(CASE_KEY, RESULT_PASS);
  EXPECT_EQ(-1, write_bin(PHONE_RESULT_PATH));
  EXPECT_FALSE(bare.exists("/productinfo"));
}

// A file that is not as this program writes it is kept aside and made anew:
// what is stored afterwards, what the array holds, and the verdict a save
// gives once the LED case (counted) has failed and the key case passed.
TEST_F(Results, DamagedFilesAreKeptAsideAndMadeAnew) {
  uint8_t flags[CASE_COUNT] = {};
  flags[3] = 1;   // key
  flags[44] = 1;  // LED
  set_flags(flags);
  uint8_t board_flags[CASE_COUNT];
  memcpy(board_flags, flags, sizeof(board_flags));
  board_flags[0] = 0;
  std::string good_board = fresh_file(1, board_flags);
  std::string passed_board = good_board;
  passed_board[4 * 3 + 3] = 1;
  passed_board[4 * 44 + 3] = 1;
  passed_board[255] = 1;

  struct Case {
    const char* what;
    std::string board;  // the board file as found
    bool damaged;
    uint8_t verdict;  // after the save
  } cases[] = {
      {"128 bytes", passed_board.substr(0, 128), true, 2},
      {"empty", "", true, 2},
      {"256 x 0xFF", std::string(256, '\xff'), true, 2},
      {"one record's id wrong", with_byte(passed_board, 4 * 10 + 1, 11), true, 2},
      {"one record's board flag wrong", with_byte(passed_board, 4 * 10, 0), true, 2},
      // What lies past 256 bytes, and unknown result and supported values,
      // are the file's own business.
      {"longer than 256 bytes", passed_board + "x", false, 2},
      {"sound", with_byte(passed_board, 4 * 7 + 3, 3), false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    results_reset();
    hosttest::LogCapture log;
    unlink(root.path(PCBA_RESULT_PATH ".damaged").c_str());
    root.write(PCBA_RESULT_PATH, c.board);
    root.write(PHONE_RESULT_PATH, fresh_file(0, flags));
    EXPECT_EQ(0, read_bin());
    EXPECT_TRUE(results_saved(PCBA_RESULT_PATH));
    if (c.damaged) {
      EXPECT_EQ(c.board, root.read(PCBA_RESULT_PATH ".damaged"));
      EXPECT_EQ(good_board, root.read(PCBA_RESULT_PATH));
      EXPECT_EQ(0, memcmp(good_board.data(), pcba_results, RESULT_FILE_SIZE));
      EXPECT_EQ(1, log.count(ANDROID_LOG_ERROR, PCBA_RESULT_PATH " is damaged")) << log.dump();
    } else {
      EXPECT_FALSE(root.exists(PCBA_RESULT_PATH ".damaged"));
      EXPECT_EQ(c.board, root.read(PCBA_RESULT_PATH));
    }
    EXPECT_EQ(fresh_file(0, flags), root.read(PHONE_RESULT_PATH));  // the other file as it was

    pcba_phone = MODE_PCBA;
    set_case_result(CASE_KEY, RESULT_PASS);
    set_case_result(CASE_LED, RESULT_FAIL);
    EXPECT_EQ(0, write_bin(PCBA_RESULT_PATH));
    EXPECT_EQ(c.verdict, (uint8_t)root.read(PCBA_RESULT_PATH)[255]);
    pcba_phone = MODE_PHONE;
  }

  // One copy is kept: the newest damaged file.
  results_reset();
  root.write(PCBA_RESULT_PATH, "first");
  read_bin();
  root.write(PCBA_RESULT_PATH, "second");
  read_bin();
  EXPECT_EQ("second", root.read(PCBA_RESULT_PATH ".damaged"));
  EXPECT_EQ(good_board, root.read(PCBA_RESULT_PATH));
}

TEST_F(Results, DamagedFileFoundAtASaveIsMadeAnewToo) {
  // The whole-phone file could not be read at start; by the save it is
  // there but short: it is made anew with the results of this run.
  EXPECT_EQ(-1, read_bin());
  root.write(PHONE_RESULT_PATH, "short");
  set_case_result(CASE_KEY, RESULT_FAIL);
  EXPECT_EQ(0, write_bin(PHONE_RESULT_PATH));
  EXPECT_EQ("short", root.read(PHONE_RESULT_PATH ".damaged"));
  std::string saved = root.read(PHONE_RESULT_PATH);
  ASSERT_EQ(256u, saved.size());
  EXPECT_EQ(2, saved[4 * 3 + 3]);
  EXPECT_EQ(9, saved[4 * 9 + 1]);
}

// Whether the results of a file are being kept, as the screens show it.
TEST_F(Results, SavedStateFollowsLoadsAndSaves) {
  struct Case {
    const char* what;
    std::function<void(const hosttest::FixtureRoot&)> board;  // before the start
    bool saved_at_start;
    bool save_fails;  // the save after a case
    bool saved_after;
  } cases[] = {
      {"readable and writable", [](const hosttest::FixtureRoot&) {}, true, false, true},
      {"unreadable at start",
       [](const hosttest::FixtureRoot& r) {
         unlink(r.path(PCBA_RESULT_PATH).c_str());
         r.mkdirs(PCBA_RESULT_PATH);  // a directory: opens, but reads fail
       },
       false, false, false},
      {"unwritable after a case", [](const hosttest::FixtureRoot&) {}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hosttest::FixtureRoot phone;
    phone.mkdirs("/productinfo");
    results_reset();
    ASSERT_EQ(0, test_result_mkdir());
    c.board(phone);
    read_bin();
    EXPECT_EQ(c.saved_at_start, (bool)results_saved(PCBA_RESULT_PATH));
    EXPECT_TRUE(results_saved(PHONE_RESULT_PATH));
    pcba_phone = MODE_PCBA;
    set_case_result(CASE_KEY, RESULT_PASS);
    int ret = 0;
    if (c.save_fails) {
      with_file_size_limit(100, [&] { ret = write_bin(PCBA_RESULT_PATH); });
    } else {
      ret = write_bin(PCBA_RESULT_PATH);
    }
    EXPECT_EQ(c.saved_after ? 0 : -1, ret);
    EXPECT_EQ(c.saved_after, (bool)results_saved(PCBA_RESULT_PATH));
    if (c.save_fails) {
      // A save that works again clears it.
      EXPECT_EQ(0, write_bin(PCBA_RESULT_PATH));
      EXPECT_TRUE(results_saved(PCBA_RESULT_PATH));
    }
    pcba_phone = MODE_PHONE;
  }
}

TEST_F(Results, EachFileLoadsOnItsOwn) {
  // The whole-phone file is missing; the board file must still load, and a
  // save must not wipe the board results.
  uint8_t flags[CASE_COUNT] = {};
  flags[3] = 1;  // key test supported
  std::string board = fresh_file(1, flags);
  board[4 * 3 + 3] = 2;  // and failed
  root.write(PCBA_RESULT_PATH, board);
  EXPECT_EQ(-1, read_bin());
  EXPECT_TRUE(results_loaded(pcba_results));
  EXPECT_FALSE(results_loaded(phone_results));
  EXPECT_EQ(2, pcba_results[3].result);

  pcba_phone = MODE_PCBA;
  set_case_result(CASE_LED, RESULT_PASS);
  EXPECT_EQ(0, write_bin(PCBA_RESULT_PATH));
  std::string saved = root.read(PCBA_RESULT_PATH);
  EXPECT_EQ(2, saved[4 * 3 + 3]);
  EXPECT_EQ(1, saved[4 * 44 + 3]);
  EXPECT_EQ(2, saved[255]);
}

TEST_F(Results, UnloadedArrayIsReloadedBeforeItIsSaved) {
  uint8_t flags[CASE_COUNT] = {};
  std::string phone = fresh_file(0, flags);
  phone[4 * 5 + 3] = 1;
  root.write(PCBA_RESULT_PATH, fresh_file(1, flags));
  EXPECT_EQ(-1, read_bin());  // whole-phone file not there yet

  set_case_result(CASE_KEY, RESULT_FAIL);
  EXPECT_EQ(-1, write_bin(PHONE_RESULT_PATH));
  EXPECT_FALSE(root.exists(PHONE_RESULT_PATH));

  root.write(PHONE_RESULT_PATH, phone);
  EXPECT_EQ(0, write_bin(PHONE_RESULT_PATH));
  std::string saved = root.read(PHONE_RESULT_PATH);
  EXPECT_EQ(1, saved[4 * 5 + 3]);  // from the file
  EXPECT_EQ(2, saved[4 * 3 + 3]);  // from the test run since
  EXPECT_TRUE(results_loaded(phone_results));
}

TEST_F(Results, SymlinkedResultFileIsNeitherReadNorWritten) {
  root.write("/data/victim", "keep");
  ASSERT_EQ(0, symlink(root.path("/data/victim").c_str(), root.path(PHONE_RESULT_PATH).c_str()));
  test_result_mkdir();
  read_bin();
  EXPECT_FALSE(results_loaded(phone_results));
  EXPECT_EQ(-1, write_bin(PHONE_RESULT_PATH));
  EXPECT_EQ("keep", root.read("/data/victim"));
}

TEST_F(Results, SaveWritesTheArrayWithItsVerdict) {
  uint8_t flags[CASE_COUNT] = {};
  flags[3] = 1;
  flags[24] = 1;  // RTC does not count
  set_flags(flags);
  ASSERT_EQ(0, test_result_mkdir());
  ASSERT_EQ(0, read_bin());

  pcba_phone = MODE_PCBA;
  set_case_result(CASE_KEY, RESULT_PASS);
  set_case_result(CASE_RTC, RESULT_FAIL);
  EXPECT_EQ(0, write_bin(PCBA_RESULT_PATH));

  flags[0] = 0;
  std::string expected = fresh_file(1, flags);
  expected[4 * 3 + 3] = 1;
  expected[4 * 24 + 3] = 2;
  expected[255] = 1;
  EXPECT_EQ(expected, root.read(PCBA_RESULT_PATH));
  EXPECT_EQ(0644u, file_mode(root, PCBA_RESULT_PATH));
}

TEST_F(Results, ShortWriteFailsAndKeepsTheOldFile) {
  ASSERT_EQ(0, test_result_mkdir());
  ASSERT_EQ(0, read_bin());
  std::string before = root.read(PHONE_RESULT_PATH);
  set_case_result(CASE_KEY, RESULT_PASS);

  int ret = 0;
  with_file_size_limit(100, [&] { ret = write_bin(PHONE_RESULT_PATH); });

  EXPECT_EQ(-1, ret);
  EXPECT_EQ(before, root.read(PHONE_RESULT_PATH));
  EXPECT_FALSE(root.exists(PHONE_RESULT_PATH ".tmp"));
  EXPECT_EQ(0, read_bin());  // the failed save let go of the result lock
}

TEST_F(Results, WriteBinRefusesOtherPaths) { EXPECT_EQ(-1, write_bin("/productinfo/other")); }

TEST(ResultVerdict, CountsOnlySupportedInformativeFreeCases) {
  struct Rec {
    uint8_t id, supported, result;
  };
  struct Case {
    const char* what;
    Rec recs[4];
    uint8_t previous, verdict;
  } cases[] = {
      {"all counted pass", {{3, 1, 1}, {44, 1, 1}}, 0, 1},
      {"all pass, RTC fails", {{3, 1, 1}, {24, 1, 2}}, 0, 1},
      {"OTG, Tel and EMMC fail", {{3, 1, 1}, {25, 1, 2}, {26, 1, 2}, {45, 1, 2}}, 0, 1},
      {"a counted failure", {{3, 1, 1}, {44, 1, 2}}, 1, 2},
      {"one untested keeps 0", {{3, 1, 1}, {44, 1, 0}}, 0, 0},
      {"one untested keeps 2", {{3, 1, 1}, {44, 1, 0}}, 2, 2},
      {"flag 2 does not count", {{3, 1, 1}, {44, 2, 2}}, 0, 1},
      {"unsupported does not count", {{3, 1, 1}, {44, 0, 2}}, 0, 1},
      {"nothing counted is untested", {{24, 1, 1}, {44, 2, 1}}, 1, 0},
      {"no records at all", {}, 0, 0},
  };
  for (const Case& c : cases) {
    result_record records[RESULT_RECORDS] = {};
    for (int n = 0; n < RESULT_RECORDS; n++) records[n].id = (uint8_t)n;
    for (const Rec& r : c.recs) {
      if (r.id == 0 && r.supported == 0) continue;
      records[r.id].supported = r.supported;
      records[r.id].result = r.result;
    }
    EXPECT_EQ(c.verdict, result_verdict(records, c.previous)) << c.what;
  }
}

TEST(SetCaseResult, WritesTheArrayOfTheActiveMode) {
  struct Case {
    uint8_t mode;
    unsigned id;
    int result;
    uint8_t board, phone;  // result bytes of `id` afterwards
  } cases[] = {
      {MODE_PCBA, 3, 1, 1, 0},      {MODE_PHONE, 3, 2, 0, 2},
      {MODE_PROPOSED, 3, 1, 0, 1},  // the proposed items are not board tests
      {MODE_PHONE, 26, 1, 1, 1},    // Tel and OTG always reach the board array
      {MODE_PROPOSED, 25, 2, 2, 2}, {MODE_PCBA, 26, 2, 2, 0},
      {MODE_PHONE, 3, 3, 0, 0},  // only pass and fail are stored
      {MODE_PHONE, 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    results_reset();
    pcba_phone = c.mode;
    set_case_result(static_cast<case_id>(c.id), c.result);
    EXPECT_EQ(c.board, pcba_results[c.id].result) << c.mode << "/" << c.id << "/" << c.result;
    EXPECT_EQ(c.phone, phone_results[c.id].result) << c.mode << "/" << c.id << "/" << c.result;
  }
  // Ids past the arrays are ignored, whatever their low byte.
  results_reset();
  result_record before[RESULT_RECORDS];
  memcpy(before, phone_results, sizeof(before));
  set_case_result(static_cast<case_id>(64), 1);
  set_case_result(static_cast<case_id>(256 + 3), 1);
  EXPECT_EQ(0, memcmp(before, phone_results, sizeof(before)));
  pcba_phone = MODE_PHONE;
}

}  // namespace
