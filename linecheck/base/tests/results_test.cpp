#include "base/results.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST_F(Results, ShortFileFillsTheStartOfItsArray) {
  root.write(PHONE_RESULT_PATH, std::string("\0\0\1\1\0\1\1\2", 8));
  root.write(PCBA_RESULT_PATH, std::string(256, '\1'));
  EXPECT_EQ(0, read_bin());
  EXPECT_EQ(1, phone_results[0].result);
  EXPECT_EQ(2, phone_results[1].result);
  EXPECT_EQ(0, phone_results[2].supported);
  EXPECT_EQ(1, pcba_results[63].result);
}

TEST_F(Results, EachFileLoadsOnItsOwn) {
  // The whole-phone file is missing; the board file must still load, and a
  // save must not wipe the board results.
  std::string board = std::string(256, '\0');
  board[4 * 3 + 2] = 1;  // key test supported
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
  std::string phone = std::string(256, '\0');
  phone[4 * 5 + 3] = 1;
  root.write(PCBA_RESULT_PATH, std::string(256, '\0'));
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
    set_case_result(c.id, c.result);
    EXPECT_EQ(c.board, pcba_results[c.id].result) << c.mode << "/" << c.id << "/" << c.result;
    EXPECT_EQ(c.phone, phone_results[c.id].result) << c.mode << "/" << c.id << "/" << c.result;
  }
  // Ids past the arrays are ignored, whatever their low byte.
  results_reset();
  result_record before[RESULT_RECORDS];
  memcpy(before, phone_results, sizeof(before));
  set_case_result(64, 1);
  set_case_result(256 + 3, 1);
  EXPECT_EQ(0, memcmp(before, phone_results, sizeof(before)));
  pcba_phone = MODE_PHONE;
}

}  // namespace
