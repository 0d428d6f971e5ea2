// The calibration information screen: cutting the modem's calibration texts
// into items, and the pages they are shown on.
#include <gtest/gtest.h>
#include <linux/input.h>
#include <string.h>

#include <string>
#include <vector>

#include "cases/cali_info.h"
#include "cases/case_handlers.h"
#include "cases/modem.h"
#include "display/menu.h"
#include "platform/host/kernel.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "platform/host/testing/modem_sim.h"
#include "cases/tests/ui_script.h"

using hosttest::modem_ok;

namespace {

// Checks the text cutting on its own first, through cali_split and replace_word, and then the
// whole screen. For the screen, a simulated modem answers the calibration queries during
// modem_startup, queued key presses drive test_cali_info, and each press first notes what the page
// shows. Keys have to be queued before the screen is started, since it returns only when the power
// key ends it.
const uint32_t kWhite = 0xFFFFFF;
const uint32_t kRed = 0xFF0000;
const uint32_t kGreen = 0x00FF00;

// Gives the pieces as strings, so that whole lists can be compared. The static buffer is
// overwritten by each call, which does no harm because the strings are copied out before
// returning.
std::vector<std::string> split(const char* text, const char* word, const char* replacement,
                               int max = CALI_MAX_ITEMS) {
  static char items[CALI_MAX_ITEMS][CALI_ITEM_BYTES];
  int n = cali_split(text, word, replacement, items, max);
  return std::vector<std::string>(items, items + n);
}

TEST(CaliSplit, PiecesAndReplacementsAsATable) {
  // Fits before the replacement but not after it: each of the four bands grows by 6 bytes, from 45
  // bytes in all to 69, and the cut at 63 falls right after the fourth "WCDMA ".
  const std::string long_band =
      std::string(":") + std::string(20, 'x') + " BAND1 BAND2 BAND3 BAND4 BIT";
  struct Case {
    // An item is what stands between a ':' and the next "BIT". Text between a "BIT" and the
    // following ':' is dropped, like the 1 in "BIT1:B".
    std::string text;
    const char* word;
    const char* replacement;
    std::vector<std::string> items;
  } cases[] = {
      {"+SGMR:GSM850 calibrated PassBIT", "calibrated", "cali", {"GSM850 cali Pass"}},
      {"+SGMR:A calibrated PassBIT1:B Not calibratedBIT2:C calibrated calibratedBIT",
       "calibrated",
       "cali",
       {"A cali Pass", "B Not cali", "C cali cali"}},
      {"+SGMR:BAND1 PassBIT", "BAND", "WCDMA BAND", {"WCDMA BAND1 Pass"}},
      // No ':' or no "BIT" after it: nothing more to cut.
      {"no colon BIT", "BAND", "WCDMA BAND", {}},
      {"+SGMR:unterminated", "BAND", "WCDMA BAND", {}},
      {"", "BAND", "WCDMA BAND", {}},
      // Replacements never run past the item: cut to 63 bytes.
      {long_band,
       "BAND",
       "WCDMA BAND",
       {(std::string(20, 'x') + " WCDMA BAND1 WCDMA BAND2 WCDMA BAND3 WCDMA BAND4 ")
            .substr(0, CALI_ITEM_BYTES - 1)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.items, split(c.text.c_str(), c.word, c.replacement)) << c.text;
  }
  std::string many = "+SGMR";
  // Seventy items, more than the array holds; the surplus must be left out, not written past its
  // end.
  for (int i = 0; i < 70; i++) many += ":item" + std::to_string(i) + "BIT";
  std::vector<std::string> items = split(many.c_str(), "BAND", "WCDMA BAND");
  ASSERT_EQ((size_t)CALI_MAX_ITEMS, items.size());
  // The first 64 are kept, item0 to item63; later ones do not push them out.
  EXPECT_EQ("item63", items.back());
}

TEST(ReplaceWord, CountsAndKeepsToTheDestination) {
  char dest[16];
  EXPECT_EQ(2, replace_word(dest, sizeof(dest), "aXbX", "X", "YY"));
  EXPECT_STREQ("aYYbYY", dest);
  EXPECT_EQ(0, replace_word(dest, sizeof(dest), "abc", "X", "Y"));
  EXPECT_STREQ("abc", dest);
  // A size of 8 leaves 7 characters and the terminator. The first replacement is cut to fit, and
  // the second BAND, never reached, is not counted.
  EXPECT_EQ(1, replace_word(dest, 8, "BANDBAND", "BAND", "WCDMA BAND"));
  EXPECT_STREQ("WCDMA B", dest);
  // The search goes on behind a match, so "XXX" holds one "XX" and a single X left over, not two
  // overlapping matches.
  EXPECT_EQ(1, replace_word(dest, sizeof(dest), "XXX", "XX", "-"));
  EXPECT_STREQ("-X", dest);
}

// The screen, with the calibration texts from a simulated start-up.
class CaliScreen : public ::testing::Test {
 protected:
  // Prepares flavour and modem answers and then runs the real start-up, which fetches the texts.
  // The properties must be written first, because they decide which channel is opened and whether
  // there is an LTE list.
  void start(bool lte, const std::string& gsm, const std::string& wcdma, const std::string& ltes) {
    root.write("/default.prop", std::string("persist.modem.l.enable=") + (lte ? "1" : "0") +
                                    "\nro.modem.l.count=1\nro.modem.w.count=1\n");
    const char* sim1 = lte ? "/dev/stty_lte1" : "/dev/stty_w1";
    ASSERT_EQ(0, sim.add_channel(sim1));
    sim.set_default(modem_ok());
    // The last number of the query selects the list: 0 for GSM, 1 for WCDMA, 3 for LTE.
    sim.on("AT+SGMR=1,0,3,0", modem_ok({gsm}));
    sim.on("AT+SGMR=1,0,3,1", modem_ok({wcdma}));
    sim.on("AT+SGMR=1,0,3,3", modem_ok({ltes}));
    ASSERT_EQ(0, modem_startup());
  }
  // The channel and modem_ready are globals that the next test's start-up would otherwise find
  // set. The descriptor is forgotten before it is closed, as its number may be given out again
  // afterwards.
  void TearDown() override {
    if (sim_fd[0] >= 0) {
      at_channel_forget(sim_fd[0]);
      kdev_close(sim_fd[0]);
    }
    sim_fd[0] = -1;
    modem_ready = 0;
  }
  // What a page shows at its key wait.
  struct Page {
    // Running totals since the start of the test, not counts per page: the log is never cleared in
    // between.
    int gsm_logs, wcdma_logs, lte_logs;
    uint32_t row2;
  };
  // Queues a key whose condition runs when the screen waits for input. It notes the page as it
  // stands and returns true at once, so each key leaves exactly one Page.
  void press_and_note(int key) {
    op.press_when(key, [this] {
      uint32_t row2 = 0;
      // The first colour found on row 2 is kept; 0 means that none of the three is there, as on a
      // page with only a title.
      for (uint32_t c : {kGreen, kRed, kWhite}) {
        if (row2 == 0 && screen.row_has(2, c)) row2 = c;
      }
      pages.push_back(
          {logs.count(",gsm_cali["), logs.count(",wcdma_cali["), logs.count(",lte_cali["), row2});
      return true;
    });
  }

  hosttest::FixtureRoot root;
  OperatorScript op;
  MemoryScreen screen;
  // Uses op's clock, so op has to be declared above it: members are built in order of declaration.
  hosttest::ModemSimulator sim{&op.clock()};
  hosttest::LogCapture logs;
  std::vector<Page> pages;
};

TEST_F(CaliScreen, ListsInTurnWithTheirColours) {
  start(true, "+SGMR:GSM calibrated Pass", "+SGMR:BAND1 Not calibrated", "+SGMR:BAND7 other");
  press_and_note(KEY_VOLUMEDOWN);  // 1: next page
  press_and_note(KEY_VOLUMEDOWN);
  press_and_note(KEY_VOLUMEDOWN);
  press_and_note(KEY_POWER);  // 2: ends the screen
  EXPECT_EQ(0, test_cali_info());
  ASSERT_EQ(4u, pages.size());
  // The text decides the colour: "Pass" gives green, "Not" red, and anything else, like "BAND7
  // other", white.
  EXPECT_EQ(kGreen, pages[0].row2);
  EXPECT_EQ(1, pages[0].gsm_logs);
  EXPECT_EQ(kRed, pages[1].row2);
  EXPECT_EQ(1, pages[1].wcdma_logs);
  EXPECT_EQ(kWhite, pages[2].row2);
  EXPECT_EQ(1, pages[2].lte_logs);
  EXPECT_EQ(2, pages[3].gsm_logs) << "the cycle starts again with GSM";
  EXPECT_TRUE(logs.contains("gsm_cali[0] = GSM cali Pass"));
  EXPECT_TRUE(logs.contains("wcdma_cali[0] = WCDMA BAND1 Not calibrated"));
  // The LTE list goes through the same BAND replacement as the WCDMA one, so its items are also
  // labelled WCDMA.
  EXPECT_TRUE(logs.contains("lte_cali[0] = WCDMA BAND7 other"));
  EXPECT_EQ(0, (int)buttons_disabled);
}

TEST_F(CaliScreen, EmptyListGetsATitlePage) {
  // W flavour: no LTE list.
  start(false, "+SGMR:GSM Pass", "+SGMR:W Pass", "+SGMR:L Pass");
  for (int i = 0; i < 3; i++) press_and_note(KEY_VOLUMEDOWN);
  press_and_note(KEY_POWER);
  test_cali_info();
  ASSERT_EQ(4u, pages.size());
  EXPECT_EQ(kGreen, pages[1].row2);
  // The modem had an LTE text to offer, but this flavour does not take it, and the page still
  // waits for a key.
  EXPECT_EQ(0u, pages[2].row2) << "LTE page: title only";
  EXPECT_EQ(0, pages[2].lte_logs);
  EXPECT_EQ(2, pages[3].gsm_logs);
}

TEST_F(CaliScreen, FullPageContinuesTheList) {
  // At 1280 rows a page takes items on text rows 2 to 31.
  std::string gsm = "+SGMR";
  for (int i = 0; i < 35; i++) gsm += ":g" + std::to_string(i) + " PassBIT";
  // Drops the last "BIT". The single-item texts of the other tests have none either and still give
  // an item after start-up.
  gsm.resize(gsm.size() - 3);
  start(true, gsm, "", "");
  press_and_note(KEY_VOLUMEDOWN);
  press_and_note(KEY_VOLUMEDOWN);
  press_and_note(KEY_POWER);
  test_cali_info();
  ASSERT_EQ(3u, pages.size());
  // Rows 2 to 31 hold 30 items, g0 to g29; the logged row=32 is the one after the last item.
  EXPECT_EQ(30, pages[0].gsm_logs);
  EXPECT_TRUE(logs.contains("mmitest row=32,tp_row=14,gsm_cali[29] = g29 Pass"));
  // The total rises by the 5 items that were left, and the third page adds none.
  EXPECT_EQ(35, pages[1].gsm_logs);
  EXPECT_EQ(35, pages[2].gsm_logs);
  EXPECT_EQ(0u, pages[2].row2) << "an empty WCDMA list follows";
}

TEST_F(CaliScreen, MmiTestItemEndsThePage) {
  // In the GSM list the marker stands between two real items, so "C Pass" behind it must never
  // appear.
  start(true, "+SGMR:A Pass BIT:MMI Test BIT:C Pass", "+SGMR:MMI Test", "+SGMR:L Not");
  press_and_note(KEY_VOLUMEDOWN);
  press_and_note(KEY_POWER);
  test_cali_info();
  ASSERT_EQ(2u, pages.size());
  EXPECT_EQ(1, pages[0].gsm_logs) << "only the item before it";
  // WCDMA holds nothing but "MMI Test": the LTE list follows without a key.
  EXPECT_EQ(kRed, pages[1].row2);
  EXPECT_EQ(1, pages[1].lte_logs);
  EXPECT_FALSE(logs.contains("] = C Pass"));
}

TEST_F(CaliScreen, ListsOfOnlyMmiTestStillWaitOncePerRound) {
  // No list here has a page to stop at. Without a wait per round the screen would cycle for ever
  // and never see the power key.
  start(true, "+SGMR:MMI Test", "+SGMR:MMI Test", "+SGMR:MMI Test");
  press_and_note(KEY_VOLUMEDOWN);
  press_and_note(KEY_POWER);
  EXPECT_EQ(0, test_cali_info());
  EXPECT_EQ(2u, pages.size());
}

}  // namespace
