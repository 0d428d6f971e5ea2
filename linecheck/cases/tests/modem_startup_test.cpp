// Modem start-up and the SIM card case, against the simulated modem on a
// fixture root, a memory screen and a fake clock.
#include <gtest/gtest.h>
#include <pthread.h>
#include <string.h>

#include <string>
#include <vector>

#include "cases/case_handlers.h"
#include "cases/modem.h"
#include "platform/host/kernel.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "platform/host/testing/modem_sim.h"
#include "base/results.h"
#include "cases/tests/ui_script.h"

using hosttest::modem_error;
using hosttest::modem_ok;
using hosttest::ModemReply;
using Commands = std::vector<std::string>;

namespace {

const uint32_t kWhite = 0xFFFFFF;
const uint32_t kRed = 0xFF0000;
const uint32_t kGreen = 0x00FF00;

// A phone with the simulated modem's SIM channels of one flavour.
struct ModemPhone {
  // Runs after the members below exist, so the property file and both channels are in place before
  // a test calls the code. The results, modem_ready and sim_count are globals that outlive a test
  // case, so each phone resets them here. Both channels are added even when count is 1, which lets
  // a test show that the second one stays silent.
  ModemPhone(bool lte, const std::string& count) : lte(lte) {
    std::string props = std::string("persist.modem.l.enable=") + (lte ? "1" : "0") + "\n";
    // An empty count writes no count property at all, which differs from a count out of range such
    // as "3". The start-up table covers both.
    if (!count.empty())
      props += std::string(lte ? "ro.modem.l.count=" : "ro.modem.w.count=") + count + "\n";
    root.write("/default.prop", props);
    EXPECT_EQ(0, sim.add_channel(sim1()));
    EXPECT_EQ(0, sim.add_channel(sim2()));
    results_reset();
    pcba_phone = MODE_PHONE;
    modem_ready = 0;
    sim_count = 0;
  }
  // Closes the channels a test left open. at_channel_forget comes before kdev_close, while the
  // number still belongs to this channel; once closed, the next open may get the same number. The
  // -1 left in each slot is what the start-up table later checks to show that nothing was opened.
  ~ModemPhone() {
    for (auto& fd : sim_fd) {
      if (fd >= 0) {
        at_channel_forget(fd);
        kdev_close(fd);
      }
      fd = -1;
    }
    modem_ready = 0;
  }
  std::string sim1() const { return lte ? "/dev/stty_lte1" : "/dev/stty_w1"; }
  std::string sim2() const { return lte ? "/dev/stty_lte4" : "/dev/stty_w4"; }
  // Answers every start-up command.
  void answer_startup() {
    // Rules given without a channel, as here, serve both SIM channels; the two AT+CGSN rules below
    // name one channel each, so the IMEIs differ. A test that wants another answer must add its
    // rule before calling this, because the first rule for a command wins.
    sim.on("AT", modem_ok());
    sim.on("AT+SMMSWAP=0", modem_ok());
    sim.on("AT+CGMR", modem_ok({"MODEM_V1.2"}));
    sim.on("AT+SGMR=1,0,3,0", modem_ok({"+SGMR: GSM cali Pass"}));
    sim.on("AT+SGMR=1,0,3,1", modem_ok({"+SGMR: WCDMA cali Pass"}));
    sim.on("AT+SGMR=1,0,3,3", modem_ok({"+SGMR: LTE cali Pass"}));
    sim.on("AT+CGSN", modem_ok({"861234567890123"}), sim1());
    sim.on("AT+CGSN", modem_ok({"861234567890456"}), sim2());
    sim.on("AT+SFUN=2", modem_ok());
  }

  bool lte;
  hosttest::FixtureRoot root;
  OperatorScript op;
  MemoryScreen screen;
  // Must stay below op: members are built in the order of declaration, and the simulator takes the
  // address of the clock inside op. Destruction runs the other way round, so the simulator is gone
  // before that clock.
  hosttest::ModemSimulator sim{&op.clock()};
  hosttest::LogCapture logs;
};

// Tries the lock instead of waiting for it, so a start-up that returned with modem_lock held shows
// as a failed check and not as a hung test. A lock won here is given back at once.
bool lock_is_free() {
  if (pthread_mutex_trylock(&modem_lock) != 0) return false;
  pthread_mutex_unlock(&modem_lock);
  return true;
}

// A second SIM adds AT+SMMSWAP=0 after the first AT, and an AT+CGSN on the second channel. LTE
// asks for a third calibration result (1,0,3,3); the W flavour instead ends with AT+SFUN=2 on each
// channel in use. An unserved count (3, or no property) sends nothing.
TEST(ModemStartup, CommandsPerChannelByFlavourAndSimCount) {
  struct Case {
    bool lte;
    const char* count;
    Commands sim1, sim2;
    int ready;
  } cases[] = {
      {true,
       "1",
       {"AT", "AT+CGMR", "AT+SGMR=1,0,3,0", "AT+SGMR=1,0,3,1", "AT+SGMR=1,0,3,3", "AT+CGSN"},
       {},
       1},
      {true,
       "2",
       {"AT", "AT+SMMSWAP=0", "AT+CGMR", "AT+SGMR=1,0,3,0", "AT+SGMR=1,0,3,1", "AT+SGMR=1,0,3,3",
        "AT+CGSN"},
       {"AT+CGSN"},
       1},
      {false,
       "1",
       {"AT", "AT+CGMR", "AT+SGMR=1,0,3,0", "AT+SGMR=1,0,3,1", "AT+CGSN", "AT+SFUN=2"},
       {},
       1},
      {false,
       "2",
       {"AT", "AT+SMMSWAP=0", "AT+CGMR", "AT+SGMR=1,0,3,0", "AT+SGMR=1,0,3,1", "AT+CGSN",
        "AT+SFUN=2"},
       {"AT+CGSN", "AT+SFUN=2"},
       1},
      {false, "3", {}, {}, 0},
      {true, "", {}, {}, 0},
  };
  for (const Case& c : cases) {
    std::string what = std::string(c.lte ? "LTE" : "W") + " count '" + c.count + "'";
    // Built anew in each round, so the command lists start empty and the previous phone's
    // destructor has already reset sim_fd and modem_ready.
    ModemPhone phone(c.lte, c.count);
    phone.answer_startup();
    EXPECT_EQ(c.ready ? 0 : -1, modem_startup()) << what;
    EXPECT_EQ(c.ready, (int)modem_ready) << what;
    EXPECT_EQ(c.sim1, phone.sim.commands(phone.sim1())) << what;
    EXPECT_EQ(c.sim2, phone.sim.commands(phone.sim2())) << what;
    EXPECT_TRUE(lock_is_free()) << what;
    if (!c.ready) {
      // Holds because the previous round's destructor set the slot to -1. An empty command list
      // alone would not show this, since a channel could be opened and left unused.
      EXPECT_EQ(-1, sim_fd[0]) << what << ": nothing opened";
    }
  }
}

TEST(ModemStartup, TextsForTheInformationScreens) {
  ModemPhone phone(true, "2");
  phone.answer_startup();
  ASSERT_EQ(0, modem_startup());
  // The calibration getter returns the answer with "BIT" appended, so the longest text takes
  // MODEM_TEXT_BYTES + 3 characters and a terminator, which is the + 4.
  char text[MODEM_TEXT_BYTES + 4];
  modem_get_version(text, sizeof(text));
  EXPECT_STREQ("MODEM_V1.2", text);
  const char* cali[] = {"+SGMR: GSM cali PassBIT", "+SGMR: WCDMA cali PassBIT",
                        "+SGMR: LTE cali PassBIT"};
  // The index counts the answers, not the last number of the command: index 2 is the answer to
  // AT+SGMR=1,0,3,3.
  for (int i = 0; i < 3; i++) {
    modem_get_cali_info(i, text, sizeof(text));
    EXPECT_STREQ(cali[i], text);
  }
  modem_get_imei(0, text, sizeof(text));
  EXPECT_STREQ("861234567890123", text);
  modem_get_imei(1, text, sizeof(text));
  EXPECT_STREQ("861234567890456", text);
  // The number in brackets is the length of the version text: "MODEM_V1.2" has 10 characters.
  EXPECT_TRUE(phone.logs.contains("get modem version[10]: MODEM_V1.2"));
}

TEST(ModemStartup, AnswersOfTheFull1024BytesEndStartUpReady) {
  ModemPhone phone(false, "1");
  // 1024 bytes of version and of calibration answer. The first rule given
  // for a command answers first.
  const std::string version(MODEM_TEXT_BYTES, 'v');
  const std::string big(MODEM_TEXT_BYTES, 'c');
  phone.sim.on("AT+CGMR", modem_ok({version}));
  phone.sim.on("AT+SGMR=1,0,3,0", modem_ok({big}));
  phone.answer_startup();
  ASSERT_EQ(0, modem_startup());
  EXPECT_EQ(1, (int)modem_ready);
  // Leaves room past the longest result, 1024 + 3 + 1 = 1028 bytes, so a text that came back too
  // long would show in the comparison and not be cut to fit by this buffer.
  char text[MODEM_TEXT_BYTES + 8];
  modem_get_version(text, sizeof(text));
  EXPECT_EQ(version, std::string(text));
  modem_get_cali_info(0, text, sizeof(text));
  EXPECT_EQ(big + "BIT", std::string(text));
  // The IMEI is asked for after the two full-size answers. Reading it correctly shows that no rest
  // of a long answer was taken for the next one.
  modem_get_imei(0, text, sizeof(text));
  EXPECT_STREQ("861234567890123", text);
}

// Each row names the command that fails and the commands sent up to then. Start-up stops at the
// failing step, so the list ends with it; for example, a failing AT+SGMR=1,0,3,1 means AT+CGSN is
// not sent. The lock must be free on every one of these ways out.
TEST(ModemStartup, FailingStepLeavesModemNotReadyAndLockFree) {
  struct Case {
    const char* failing;
    Commands sent;
    int ready;
  } cases[] = {
      {"AT", {"AT"}, 0},
      {"AT+SGMR=1,0,3,1", {"AT", "AT+CGMR", "AT+SGMR=1,0,3,0", "AT+SGMR=1,0,3,1"}, 0},
      {"AT+CGSN", {"AT", "AT+CGMR", "AT+SGMR=1,0,3,0", "AT+SGMR=1,0,3,1", "AT+CGSN"}, 0},
      // The SIM power-on only logs its failure.
      {"AT+SFUN=2",
       {"AT", "AT+CGMR", "AT+SGMR=1,0,3,0", "AT+SGMR=1,0,3,1", "AT+CGSN", "AT+SFUN=2"},
       1},
  };
  for (const Case& c : cases) {
    ModemPhone phone(false, "1");
    // Has to come before answer_startup, whose "ok" rule for the same command would otherwise
    // answer first.
    phone.sim.on(c.failing, modem_error(), phone.sim1());
    phone.answer_startup();
    modem_startup();
    EXPECT_EQ(c.ready, (int)modem_ready) << c.failing;
    EXPECT_EQ(c.sent, phone.sim.commands(phone.sim1())) << c.failing;
    EXPECT_TRUE(lock_is_free()) << c.failing;
    if (c.ready) {
      EXPECT_TRUE(phone.logs.contains("AT+SFUN=2 open sim card 0 failed"));
    }
  }
}

// ---- SIM card case ----

ModemReply euicc(int state) { return modem_ok({"+EUICC: " + std::to_string(state) + ",1"}); }

// Result 1 is a pass and 2 a fail, and the same number goes into phone_results[15]. With one SIM
// the verdict stands in row 7 and the overall line in row 9; with two SIMs the verdicts stand in
// rows 7 and 10 and the overall line in row 12. Row 9 then holds the second SIM's white heading.
TEST(SimCard, VerdictsAsScreensAndKeys) {
  struct Row {
    int row;
    uint32_t colour;
  };
  struct Case {
    const char* what;
    const char* count;
    // In the one-SIM rows the second reply is set up but must not count: "one bad SIM" has a good
    // reply on the second channel and still expects 0 good SIMs. The odd states guard the parsing:
    // 4294967296 is 2 to the 32nd, which cut to 32 bits would read as 0, the good state, and "0x1"
    // read up to the x would too.
    ModemReply sim1, sim2;
    int result;
    int good;
    std::vector<Row> rows;
  } cases[] = {
      {"one good SIM",
       "1",
       euicc(0),
       euicc(0),
       1,
       1,
       {{6, kWhite}, {7, kGreen}, {9, kGreen}, {4, kWhite}}},
      {"one bad SIM", "1", euicc(1), euicc(0), 2, 0, {{7, kRed}, {9, kRed}}},
      {"failed exchange", "1", modem_error(), euicc(0), 2, 0, {{7, kRed}, {9, kRed}}},
      {"answer without a state",
       "1",
       modem_ok({"+CPIN: READY"}),
       euicc(0),
       2,
       0,
       {{7, kRed}, {9, kRed}}},
      // A state that is no whole int is no state: not SIM state 0.
      {"state in hex", "1", modem_ok({"+EUICC: 0x1"}), euicc(0), 2, 0, {{7, kRed}, {9, kRed}}},
      {"state past 32 bits",
       "1",
       modem_ok({"+EUICC: 4294967296"}),
       euicc(0),
       2,
       0,
       {{7, kRed}, {9, kRed}}},
      {"second SIM bad",
       "2",
       euicc(0),
       euicc(2),
       2,
       1,
       {{7, kGreen}, {9, kWhite}, {10, kRed}, {12, kRed}}},
      {"both good", "2", euicc(0), euicc(0), 1, 2, {{7, kGreen}, {10, kGreen}, {12, kGreen}}},
  };
  for (const Case& c : cases) {
    ModemPhone phone(false, c.count);
    // The worker's key ends every key wait here, however slow the machine:
    // a wait that gave up after the default few real milliseconds would let
    // fake seconds pass meanwhile.
    phone.op.clock().set_real_wait_ms(30000);
    phone.answer_startup();
    ASSERT_EQ(0, modem_startup()) << c.what;
    phone.sim.on("AT+EUICC?", c.sim1, phone.sim1());
    phone.sim.on("AT+EUICC?", c.sim2, phone.sim2());
    // Taken after start-up, so the limit below measures the SIM case alone.
    struct timespec start = phone.op.clock().now();
    EXPECT_EQ(c.result, test_sim_card()) << c.what;
    struct timespec end = phone.op.clock().now();
    // The worker's key ends the wait: no operator key, no idle seconds.
    EXPECT_LT(timespec_diff_ms(&end, &start), 5000) << c.what;
    EXPECT_EQ(c.result, phone_results[15].result) << c.what;
    EXPECT_EQ(c.good, (int)good_sim_count) << c.what;
    for (const Row& r : c.rows) {
      EXPECT_TRUE(phone.screen.row_has(r.row, r.colour)) << c.what << " row " << r.row;
    }
  }
}

TEST(SimCard, OneLineThenSilenceEndsByTheTimeOutAndPowerReturnsAtOnce) {
  ModemPhone phone(false, "1");
  phone.answer_startup();
  ASSERT_EQ(0, modem_startup());
  phone.sim.on("AT+EUICC?", hosttest::modem_silent({"+EUICC: 0"}), phone.sim1());
  // Power once the worker waits inside the exchange, after the line.
  phone.op.press_when(KEY_POWER, [&] {
    return phone.sim.commands(phone.sim1()).back() == "AT+EUICC?" &&
           phone.sim.wait_read(phone.sim1(), 0);
  });
  struct timespec start = phone.op.clock().now();
  // The line says state 0, yet the verdict is a fail: without the closing answer the exchange has
  // not succeeded, and the worker logs state -1. Power pressed meanwhile does not change the
  // result.
  EXPECT_EQ(2, test_sim_card());
  struct timespec end = phone.op.clock().now();
  // The worker's exchange ends within its 5 s, so joining it does too (a
  // second of the key wait's own ticks aside).
  EXPECT_LE(timespec_diff_ms(&end, &start), 5000 + 1000);
  EXPECT_EQ(2, phone_results[15].result);
  EXPECT_TRUE(phone.logs.contains("sim_check_thread: get sim1, state=-1")) << phone.logs.dump();
}

TEST(SimCard, VerdictScreenOfBothSimsReadsAsTheWorkerDrewIt) {
  ModemPhone phone(false, "2");
  phone.answer_startup();
  ASSERT_EQ(0, modem_startup());
  phone.sim.on("AT+EUICC?", euicc(0), phone.sim1());
  phone.sim.on("AT+EUICC?", euicc(0), phone.sim2());
  EXPECT_EQ(1, test_sim_card());
  using namespace frametest;
  // The last frame holds the finished screen. The blank rows between the texts and below them are
  // checked too, so a leftover from an earlier frame fails the test.
  frame f = phone.screen.last_frame();
  EXPECT_TRUE(row_reads(f, 2, {{0, "SIM is Testing...", kWhite}}));
  EXPECT_TRUE(rows_blank(f, 3, 3));
  EXPECT_TRUE(row_reads(f, 4, {{0, "SIM Testing Result:", kWhite}}));
  EXPECT_TRUE(rows_blank(f, 5, 5));
  EXPECT_TRUE(row_reads(f, 6, {{0, "Test SIM1", kWhite}}));
  EXPECT_TRUE(row_reads(f, 7, {{0, "PASS", kGreen}}));
  EXPECT_TRUE(rows_blank(f, 8, 8));
  EXPECT_TRUE(row_reads(f, 9, {{0, "Test SIM2", kWhite}}));
  EXPECT_TRUE(row_reads(f, 10, {{0, "PASS", kGreen}}));
  EXPECT_TRUE(rows_blank(f, 11, 11));
  EXPECT_TRUE(row_reads(f, 12, {{0, "Test Pass!", kGreen}}));
  EXPECT_TRUE(rows_blank(f, 13, 30));
  EXPECT_TRUE(band_outside_buttons_blank(f));
}

TEST(SimCard, LteBeforeStartUpShowsOpeningAndStoresNothing) {
  ModemPhone phone(true, "1");
  // Returns 0, neither pass nor fail, and leaves the slot at the 0 that results_reset put there.
  // Row 7, where a failed SIM would show in red, must stay free of it.
  EXPECT_EQ(0, test_sim_card());
  EXPECT_TRUE(phone.screen.row_has(2, kWhite));
  EXPECT_FALSE(phone.screen.row_has(7, kRed));
  EXPECT_EQ(0, phone_results[15].result);
  EXPECT_TRUE(phone.sim.commands(phone.sim1()).empty());
}

TEST(SimCard, WorkerThatEndsAtOnceStillEndsTheWait) {
  // W flavour, start-up never ran: no channel is open, every check fails at
  // once and the worker's fail key may be queued before the wait begins.
  ModemPhone phone(false, "1");
  // Start-up normally provides the count, and the constructor has just zeroed it. Set by hand, it
  // gives the worker one SIM to check while sim_fd holds no open channel.
  sim_count = 1;
  struct timespec start = phone.op.clock().now();
  EXPECT_EQ(2, test_sim_card());
  struct timespec end = phone.op.clock().now();
  EXPECT_LT(timespec_diff_ms(&end, &start), 5000);
  EXPECT_EQ(2, phone_results[15].result);
  EXPECT_TRUE(phone.screen.row_has(9, kRed));  // "Test Fail!"
}

TEST(SimCard, UnservedSimCountNeverPasses) {
  for (const char* count : {"", "3"}) {
    ModemPhone phone(false, count);
    // atoi turns "" into 0 and "3" into 3. Zero is the tricky one: no SIM has failed and 0 good
    // SIMs equal 0 expected, yet the verdict must be a fail. No SIM rows are drawn, so "Test
    // Fail!" moves up to row 6.
    sim_count = atoi(count);
    EXPECT_EQ(2, test_sim_card()) << count;
    EXPECT_TRUE(phone.screen.row_has(6, kRed)) << count << ": Test Fail!";
    EXPECT_EQ(2, test_sim_pretest()) << count;
    EXPECT_EQ(2, phone_results[15].result) << count;
  }
}

// The verdict is a pass when the good SIMs match the count. In the first row the bad second SIM is
// ignored because the count is 1. In the last row the first SIM's exchange fails and the second is
// still asked, hence 1 good SIM with a fail.
TEST(SimPretest, StoresTheVerdictOfAllSims) {
  struct Case {
    const char* count;
    ModemReply sim1, sim2;
    int verdict, good;
  } cases[] = {
      {"1", euicc(0), euicc(1), 1, 1},
      {"2", euicc(0), euicc(1), 2, 1},
      {"2", euicc(0), euicc(0), 1, 2},
      {"2", modem_error(), euicc(0), 2, 1},
  };
  for (const Case& c : cases) {
    ModemPhone phone(true, c.count);
    phone.answer_startup();
    ASSERT_EQ(0, modem_startup());
    phone.sim.on("AT+EUICC?", c.sim1, phone.sim1());
    phone.sim.on("AT+EUICC?", c.sim2, phone.sim2());
    // Counted just before the call, so that equal numbers afterwards mean no frame was shown in
    // between.
    int flips = phone.screen.flips();
    EXPECT_EQ(c.verdict, test_sim_pretest()) << c.count;
    EXPECT_EQ(c.good, (int)good_sim_count);
    EXPECT_EQ(c.verdict, phone_results[15].result);
    EXPECT_EQ(flips, phone.screen.flips()) << "the pre-test draws nothing";
  }
}

}  // namespace
