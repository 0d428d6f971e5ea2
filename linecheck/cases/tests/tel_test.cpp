// The emergency call test and tik_tok, against the simulated modem on a
// fixture root, a memory screen and a fake clock. Nothing here reaches a real
// modem: "ATD112..." goes to the simulator like any other command.
#include <android/log.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "cases/case_handlers.h"
#include "cases/modem.h"
#include "cases/sound_trigger_timeout.h"
#include "display/keyqueue.h"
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

// The tests read back the commands sent on this channel, in order. Comparing the whole list also
// shows what was not sent.
const char kCall[] = "/dev/stty_lte2";
const uint32_t kRed = 0xFF0000;
const uint32_t kGreen = 0x00FF00;
const int kMessageRow = 4;

// The two commands expected at the start of a run, in this order. A command list equal to kStack
// alone means that the run ended before any registration query.
const Commands kStack = {"AT+SFUN=2", "AT+SFUN=4"};

class TelTest : public ::testing::Test {
 protected:
  // Every command but "AT+CREG?" gets an OK by default, so a test registers only the registration
  // answers and the replies it wants to differ.
  void SetUp() override {
    root.write("/default.prop", "persist.modem.l.enable=1\n");
    ASSERT_EQ(0, sim.add_channel(kCall));
    sim.on("AT+SFUN=2", modem_ok());
    sim.on("AT+SFUN=4", modem_ok());
    sim.on("ATD112@1,#;", modem_ok());
    sim.on("AT+SSAM=1", modem_ok());
    sim.on("ATH", modem_ok());
    sim.on("AT", modem_ok());
    // The result tables are globals and outlast a test, so an old verdict could otherwise satisfy
    // a check.
    results_reset();
    pcba_phone = MODE_PHONE;
  }
  // Measured on the fake clock, so a wait of 100 s shows up here without taking that long in real
  // time.
  int64_t elapsed_ms(const struct timespec& start) {
    struct timespec now = op.clock().now();
    return timespec_diff_ms(&now, &start);
  }
  // `a` is taken by value, so the caller's list, such as kStack, stays as it was.
  static Commands then(Commands a, const Commands& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  hosttest::FixtureRoot root;
  OperatorScript op;
  MemoryScreen screen;
  // Takes the address of op's clock, so `op` must be declared above it: members are built in order
  // of declaration and destroyed in reverse.
  hosttest::ModemSimulator sim{&op.clock()};
  hosttest::LogCapture logs;
};

TEST_F(TelTest, StackThatDoesNotOpenFailsAtOnce) {
  sim.on("AT+SFUN=4", modem_error(), kCall);
  // No key is scripted: the refusal alone has to end the test with 2.
  EXPECT_EQ(2, test_tel_start());
  EXPECT_EQ(kStack, sim.commands(kCall));
  EXPECT_TRUE(screen.row_has(kMessageRow, kRed));
  EXPECT_EQ(RESULT_FAIL, phone_results[26].result);
  EXPECT_EQ(RESULT_FAIL, pcba_results[26].result);
}

TEST_F(TelTest, LateStackOffAnswerNeverOpensTheStack) {
  // "AT+SFUN=2" answers after its 5 s, "AT+SFUN=4" is refused: the late OK
  // must not be taken for the second command's answer.
  ModemReply late = modem_ok();
  // With the first command given up at 5000 ms and the second sent then, the late OK comes at 5500
  // ms and the refusal at about 6000 ms. The OK thus falls inside the second command's wait, where
  // it could be mistaken for its answer.
  late.delay_ms = 5500;
  sim.on("AT+SFUN=2", late, kCall);
  ModemReply refused = modem_error();
  refused.delay_ms = 1000;
  sim.on("AT+SFUN=4", refused, kCall);
  EXPECT_EQ(2, test_tel_start());
  EXPECT_EQ(kStack, sim.commands(kCall)) << "no registration, no call";
  EXPECT_TRUE(screen.row_has(kMessageRow, kRed));
  EXPECT_EQ(RESULT_FAIL, phone_results[26].result);
}

TEST_F(TelTest, RegistrationStatesThatDial) {
  struct Case {
    std::vector<std::string> answers;  // to successive "AT+CREG?"
    int key;
    int result;
  } cases[] = {
      {{"+CREG: 2,1"}, KEY_VOLUMEDOWN, 1},
      {{"+CREG: 2,5,\"00C3\",\"0010\""}, KEY_VOLUMEDOWN, 1},
      {{"+CREG: 2,2", "+CREG: 2,8"}, KEY_POWER, 2},
      // A failed query, or an answer without "CREG", is not a registration.
      {{"", "+CGREG: 2,1", "+CREG: 2,1"}, KEY_VOLUMEDOWN, 1},
  };
  // In each row the last answer is the one that leads to the call; those before it only cause
  // another query. "2,2" is asked again, for example, while "2,8" dials.
  for (const Case& c : cases) {
    Commands expected = kStack;
    for (const std::string& a : c.answers) {
      sim.on("AT+CREG?", a.empty() ? modem_error() : modem_ok({a}), kCall);
      expected.push_back("AT+CREG?");
    }
    // "ATH" and "AT" are the commands expected after the operator's key; the two before them set
    // up the call.
    expected = then(expected, {"ATD112@1,#;", "AT+SSAM=1", "ATH", "AT"});
    // The simulator's command list keeps growing over the cases, so each case looks only at what
    // comes after this index.
    const size_t before = sim.commands(kCall).size();
    // The first case expects 2 + 1 + 4 = 7 commands, so the key comes once 5 new ones are
    // recorded, the fifth being "AT+SSAM=1". The lambda captures locals by reference, which holds
    // because the key is used up within this pass of the loop.
    op.press_when(c.key,
                  [&] { return sim.commands(kCall).size() >= before + expected.size() - 2; });
    EXPECT_EQ(c.result, test_tel_start()) << c.answers.back();
    Commands all = sim.commands(kCall);
    EXPECT_EQ(expected, Commands(all.begin() + (long)before, all.end())) << c.answers.back();
    EXPECT_TRUE(screen.row_has(kMessageRow, kGreen)) << "Be Calling...";
    EXPECT_EQ(c.result, phone_results[26].result);
    EXPECT_EQ(c.result, pcba_results[26].result);
  }
}

TEST_F(TelTest, ReportModesWithoutStateNeverDialAndFailAfter100s) {
  // Both answers end in 1 like one that dials above, but their first number is not 2.
  for (const char* answer : {"+CREG: 0,1", "+CREG: 1,1"}) {
    sim.on("AT+CREG?", modem_ok({answer}), kCall);
    const size_t before = sim.commands(kCall).size();
    struct timespec start = op.clock().now();
    EXPECT_EQ(2, test_tel_start()) << answer;
    const int64_t waited = elapsed_ms(start);
    EXPECT_GT(waited, 100000) << answer;
    EXPECT_LT(waited, 110000) << answer;
    Commands all = sim.commands(kCall);
    // Starts at `before` so that only this pass's commands are searched.
    for (size_t i = before; i < all.size(); i++) {
      EXPECT_EQ(std::string::npos, all[i].find("ATD")) << answer;
    }
    EXPECT_TRUE(screen.row_has(kMessageRow, kRed)) << answer;
    EXPECT_EQ(RESULT_FAIL, pcba_results[26].result);
  }
}

TEST_F(TelTest, ChannelThatDoesNotOpenFails) {
  sim.close_channel(kCall);
  EXPECT_EQ(2, test_tel_start());
  EXPECT_TRUE(logs.contains("mmitest tel test failed"));
  // Unlike a refused stack command, a channel that cannot be opened leaves no red message; only
  // the log and the stored results show the failure.
  EXPECT_FALSE(screen.row_has(kMessageRow, kRed));
  EXPECT_EQ(RESULT_FAIL, phone_results[26].result);
}

// ---- tik_tok ----

// The fake clock of the operator script, with a hook in every sleep: the
// sound trigger test's side of tik_tok.
class TikTokClock {
 public:
  // Copies the clock table in use and replaces only its sleep, so time is still read from the
  // operator's clock. self() is set before the table is installed because sleep() uses it at once.
  explicit TikTokClock(OperatorScript* op) : op_(op), previous_(clock_ops_in_use()) {
    self() = this;
    ops_ = *previous_;
    ops_.sleep = sleep;
    clock_set_ops(&ops_);
  }
  // The old table goes back first, so that no new sleep gets here after self() is null.
  ~TikTokClock() {
    clock_set_ops(previous_);
    self() = nullptr;
  }
  int64_t clear_after_ms = -1;  // clears the running flag once this much was slept
  int64_t slept_ms = 0;
  // Longest single sleep begun while the running flag was set, which bounds how long a cleared
  // flag can go unnoticed.
  int64_t longest_ms = 0;

 private:
  // The clock table holds plain function pointers without a context argument, so sleep() finds its
  // object here. Only one TikTokClock can be in use at a time.
  static TikTokClock*& self() {
    static TikTokClock* c;
    return c;
  }
  static int sleep(const struct timespec* d) {
    TikTokClock* c = self();
    int64_t ms = (int64_t)d->tv_sec * 1000 + d->tv_nsec / 1000000;
    if (soundtrigger_running) c->longest_ms = ms > c->longest_ms ? ms : c->longest_ms;
    c->slept_ms += ms;
    // The fake clock moves on before the flag is cleared, so the time a test measures includes
    // this sleep.
    int r = c->op_->clock().do_sleep(d);
    if (c->clear_after_ms >= 0 && c->slept_ms >= c->clear_after_ms) soundtrigger_running = 0;
    return r;
  }
  OperatorScript* op_;
  const clock_ops* previous_;
  clock_ops ops_;
};

TEST_F(TelTest, TikTokEndsWhenTheFlagIsCleared) {
  // 0 clears the flag after the first sleep, and 30990 just 10 ms before the 31 s limit. In sleeps
  // of 50 ms that mark is crossed at 31000, within the 31040 allowed below.
  for (int64_t clear_at : {0, 10000, 30990}) {
    TikTokClock clock(&op);
    clock.clear_after_ms = clear_at;
    soundtrigger_running = 1;
    soundtrigger_row = 6;
    struct timespec start = op.clock().now();
    tik_tok(nullptr);
    EXPECT_LE(elapsed_ms(start), clear_at + 50) << clear_at;
    EXPECT_LE(clock.longest_ms, 50) << "the flag is checked at least every 50 ms";
    EXPECT_FALSE(logs.contains("mmitest tel test failed")) << clear_at;
    EXPECT_FALSE(screen.row_has(6, kRed)) << clear_at;
  }
}

TEST_F(TelTest, TikTokFailsTheTestAfter31s) {
  // clear_after_ms stays at -1, so this clock never clears the flag and the time-out has to end
  // the call.
  TikTokClock clock(&op);
  soundtrigger_running = 1;
  soundtrigger_row = 6;
  // A key left in the queue would be taken by the button wait below in place of tik_tok's own.
  ui_clear_key_queue();
  struct timespec start = op.clock().now();
  tik_tok(nullptr);
  EXPECT_GE(elapsed_ms(start), 31000);
  EXPECT_LT(elapsed_ms(start), 33000);
  EXPECT_LE(clock.longest_ms, 1000);
  EXPECT_TRUE(screen.row_has(6, kRed));  // "Recognition Timeout!"
  // The message went to row 6, and the row counter then moved on by one.
  EXPECT_EQ(7, (int)soundtrigger_row);
  EXPECT_EQ(1, logs.count(ANDROID_LOG_ERROR, "mmitest tel test failed"));
  EXPECT_EQ(UI_RESULT_FAIL, ui_handle_button_keep_keys("PASS", nullptr, "FAIL"));
  EXPECT_EQ(0, op.idle_waits()) << "the fail key was queued by tik_tok";
  soundtrigger_running = 0;
}

}  // namespace
