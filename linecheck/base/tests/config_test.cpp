/*
 * Checks how configuration text becomes the case table, the sensor device names and the key list.
 * The two line helpers are called directly. The fixture tests write a whole file into a fixture
 * root, run parse_config and then read the globals it fills: g_case_config, key_info and key_cnt.
 * Those globals outlive a single test, so config_reset has to come before a parse that expects a
 * clean start.
 */
#include "base/config.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/testing/fixture.h"

namespace {

// Slot n of the case table, as the lookups take it.
case_id slot(unsigned n) { return static_cast<case_id>(n); }

TEST(ParseCaseEntries, AcceptsOnlyTabTerminatedShortNumbers) {
  struct Case {
    const char* line;
    int ret, id, flag;
  } cases[] = {
      {"0\t1\t", 0, 0, 1},
      {"12\t2\tcomment", 0, 12, 2},
      {"123456789\t1\t", 0, 123456789, 1},
      {"7\t1", -1, 0, 0},             // no TAB after the flag
      {"7 1\t", -1, 0, 0},            // blank instead of TAB
      {"1234567890\t1\t", -1, 0, 0},  // ten digits
      {"3\t1234567890\t", -1, 0, 0},
      {"3\t\t", -1, 0, 0},     // empty flag
      {"3\t256\t", -1, 0, 0},  // a flag is one byte
      {"3\t255\t", 0, 3, 255},
  };
  // Length alone decides for a number: 1234567890 would still fit an int, yet its tenth digit gets
  // the line refused. The outputs are compared only on success, so what a refused line leaves in
  // them is not fixed here.
  for (const Case& c : cases) {
    int id = 0, flag = 0;
    EXPECT_EQ(c.ret, parse_case_entries(c.line, &id, &flag)) << c.line;
    if (c.ret == 0) {
      EXPECT_EQ(c.id, id) << c.line;
      EXPECT_EQ(c.flag, flag) << c.line;
    }
  }
}

TEST(ParseStringPtr, SkipsTheWholeRunOfSeparators) {
  // The result points just past the first run of separators and leaves later ones in place, so
  // "Ts\tname" can be split again. An empty string means nothing followed the separator, null that
  // there was none.
  EXPECT_STREQ("Ts\tname", parse_string_ptr("sensor\t\t\tTs\tname", '\t'));
  EXPECT_STREQ("", parse_string_ptr("sensor\t", '\t'));
  EXPECT_EQ(nullptr, parse_string_ptr("sensor Ts name", '\t'));
}

class ParseConfig : public ::testing::Test {
 protected:
  void SetUp() override { config_reset(); }
  // Does not reset, so a test that parses twice calls config_reset in between.
  int parse(const std::string& content) {
    root.write(PCBA_CONFIG_PATH, content);
    return parse_config();
  }
  hosttest::FixtureRoot root;
};

TEST_F(ParseConfig, MissingFileSupportsNothing) {
  // Leftovers planted here must be gone even though there is no file to read.
  g_case_config.cases[3].flag = 1;
  key_cnt = 2;
  EXPECT_EQ(-1, parse_config());
  for (unsigned id = 0; id < CASE_COUNT; id++) EXPECT_FALSE(case_supported(slot(id))) << id;
  EXPECT_EQ(0, key_cnt);
  EXPECT_STREQ("", g_case_config.ts_dev_name);
}

TEST_F(ParseConfig, EmptyFileIsNotAnError) { EXPECT_EQ(0, parse("")); }

TEST_F(ParseConfig, CaseEntriesAreFilledByLinePosition) {
  // The # line takes no slot, so the id 3 on the third case line is merely stored and slot 3 stays
  // 0.
  EXPECT_EQ(0, parse("# cases\n0\t1\tlcd\n1\t0\ttp\n3\t2\tkey\n"));
  EXPECT_EQ(1, case_flag(slot(0)));
  EXPECT_EQ(0, case_flag(slot(1)));
  EXPECT_EQ(2, case_flag(slot(2)));  // third line, written as id 3
  EXPECT_EQ(3, g_case_config.cases[2].id);
  EXPECT_EQ(0, case_flag(slot(3)));
  EXPECT_TRUE(case_supported(slot(2)));
  EXPECT_FALSE(case_supported(slot(64)));
}

TEST_F(ParseConfig, MalformedLineEndsTheParseKeepingEarlierEntries) {
  // Each line breaks the TAB rule of its kind: a flag without its closing TAB, blanks as
  // separators, or a sensor type with no name after it.
  struct Case {
    const char* bad_line;
  } cases[] = {{"2\t1\n"}, {"sensor Ts touch\n"}, {"key Home 102\n"}, {"sensor\tTs\n"}};
  for (const Case& c : cases) {
    config_reset();
    EXPECT_EQ(-1, parse(std::string("0\t1\t\n1\t1\t\n") + c.bad_line + "3\t1\t\n")) << c.bad_line;
    EXPECT_EQ(1, case_flag(slot(1))) << c.bad_line;
    EXPECT_EQ(0, case_flag(slot(3))) << c.bad_line;  // the line after it is not read
  }
}

TEST_F(ParseConfig, SensorLinesSetTheirDeviceNames) {
  // Covers runs of TABs, a carriage return that must not end up in the name, and an unknown type
  // that is passed over without failing the parse.
  EXPECT_EQ(0, parse("sensor\tTs\tvlmr-touch\n"
                     "sensor\t\tAcc\t\tbma-acc\n"
                     "sensor\tPxy\tltr-prox\r\n"
                     "sensor\tLux\tltr-light\n"
                     "sensor\tHde\theadset-detect\n"
                     "sensor\tGyro\tignored\n"
                     "sensor\tHdk\theadset-key"));  // last line, no newline
  EXPECT_STREQ("vlmr-touch", g_case_config.ts_dev_name);
  EXPECT_STREQ("bma-acc", g_case_config.acc_dev_name);
  EXPECT_STREQ("ltr-prox", g_case_config.pxy_dev_name);
  EXPECT_STREQ("ltr-light", g_case_config.lux_dev_name);
  EXPECT_STREQ("headset-detect", g_case_config.hde_dev_name);
  EXPECT_STREQ("headset-key", g_case_config.hdk_dev_name);
}

TEST_F(ParseConfig, KeyLinesMapNamesToLabels) {
  struct Case {
    const char* name;
    const char* label;
  } cases[] = {
      {"Power", "Power Key"},       {"VolumeDown", "Volumedown Key"},
      {"VolumeUp", "Volumeup Key"}, {"Camera", "Camera Key"},
      {"Home", "Homepage Key"},     {"Menu", "Menu Key"},
      {"Back", "Back Key"},         {"Search", ""},
  };
  std::string file;
  int code = 100;
  for (const Case& c : cases) {
    file += std::string("key\t") + c.name + "\t" + std::to_string(code++) + "\n";
  }
  EXPECT_EQ(0, parse(file));
  // Stops the test on a wrong count, as key_cnt bounds the index into cases below. Search has no
  // label of its own but still takes an entry.
  ASSERT_EQ(8, key_cnt);
  for (int i = 0; i < key_cnt; i++) {
    EXPECT_STREQ(cases[i].name, key_info[i].name);
    EXPECT_STREQ(cases[i].label, key_info[i].label);
    EXPECT_EQ(100 + i, key_info[i].key);
  }
  EXPECT_TRUE(config_has_menu_key());
}

TEST_F(ParseConfig, LastKeyLineWithoutNewlineKeepsItsCode) {
  EXPECT_EQ(0, parse("key\tF1\t59\nkey\tHome\t102"));
  ASSERT_EQ(2, key_cnt);
  EXPECT_STREQ("F1 key", key_info[0].label);
  EXPECT_EQ(102, key_info[1].key);
  EXPECT_STREQ("Homepage Key", key_info[1].label);
  EXPECT_FALSE(config_has_menu_key());
}

TEST_F(ParseConfig, EntriesPastTheCapsAreIgnored) {
  std::string file;
  // The six surplus lines carry flag 0, so slot 63 would lose its 1 if one of them overwrote it.
  for (int i = 0; i < 70; i++) file += std::to_string(i) + "\t" + (i < 64 ? "1" : "0") + "\t\n";
  // Codes run from 200 to 209; the first eight are kept, so the last entry holds 207.
  for (int i = 0; i < 10; i++) file += "key\tPower\t" + std::to_string(200 + i) + "\n";
  std::string long_name(100, 'n');
  file += "sensor\tTs\t" + long_name + "\n";
  EXPECT_EQ(0, parse(file));
  EXPECT_EQ(1, case_flag(slot(63)));
  EXPECT_EQ(8, key_cnt);
  EXPECT_EQ(207, key_info[7].key);
  EXPECT_EQ(std::string(63, 'n'), g_case_config.ts_dev_name);
}

TEST_F(ParseConfig, OverlongLineIsConsumedWhole) {
  // Characters 256 on would read as a case line "1\t0\t" if they were left
  // over for a line of their own.
  std::string first = "0\t1\t" + std::string(251, 'c') + "1\t0\tx\n";
  ASSERT_GT(first.size(), 256u);
  // The prefix is 4 + 251 = 255 characters. Were the rest taken as a line, slot 1 would get its 0
  // and the real second line would move to slot 2.
  EXPECT_EQ(0, parse(first + "1\t1\t\n"));
  EXPECT_EQ(1, case_flag(slot(0)));
  EXPECT_EQ(1, case_flag(slot(1)));
  EXPECT_EQ(0, case_flag(slot(2)));

  // A NUL inside the line does not make its tail a line either.
  config_reset();
  std::string with_nul = "0\t1\t" + std::string(1, '\0') + std::string(250, 'c') + "1\t0\tx\n";
  EXPECT_EQ(0, parse(with_nul + "1\t1\t\n"));
  EXPECT_EQ(1, case_flag(slot(1)));
  EXPECT_EQ(0, case_flag(slot(2)));
}

TEST_F(ParseConfig, UnknownLinesAreSkipped) {
  // None of the first three lines may take a slot, or the real entry would miss slot 0.
  EXPECT_EQ(0, parse("hello\n\n#0\t0\t\n0\t1\t\n"));
  EXPECT_EQ(1, case_flag(slot(0)));
}

}  // namespace
