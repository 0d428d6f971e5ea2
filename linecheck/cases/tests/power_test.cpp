// Charger, EMMC, OTG, SD card, RTC and fingerprint tests against fixture
// nodes, scripted node readings, a fake clock and fake factory libraries.
#include <dlfcn.h>
#include <fcntl.h>
#include <android/log.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/charge_case.h"
#include "cases/emmc_case.h"
#include "cases/node_text.h"
#include "cases/otg_case.h"
#include "cases/tests/screen_text.h"
#include "cases/tests/ui_script.h"
#include "cases/tests/worker_first.h"
#include "display/tests/frame_check.h"
#include "display/input_internal.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"
#include "platform/host/operator_wait.h"
#include "platform/host/testing/fake_commands.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "vendor/factorylib.h"

namespace {

// A node whose reads return scripted texts, one a read; the last repeats.
class ScriptedNode : public hosttest::FakeNode {
 public:
  // The texts are served in the order given. Each one stands for a complete reading, not for a
  // piece of a longer file.
  explicit ScriptedNode(std::vector<std::string> values) : values_(values.begin(), values.end()) {}
  // Takes the lock because the code under test may read on a worker thread while the test asks for
  // the count. The descriptor and file position play no part, so a caller that reads twice in one
  // pass gets two readings, not a reading and an end of file.
  ssize_t read(int, void* buf, size_t count) override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string v = values_.empty() ? "" : values_.front();
    // The last text stays in the queue. With {"400", "199"} the first read gives 400 and every
    // later one 199. A text longer than the caller's buffer is cut, and its rest is dropped with
    // it.
    if (values_.size() > 1) values_.pop_front();
    size_t n = v.size() < count ? v.size() : count;
    memcpy(buf, v.data(), n);
    // Counts calls, not texts, so reads of the repeated last text show up too. Tests compare this
    // count to prove how often a node was sampled.
    reads_++;
    return (ssize_t)n;
  }
  int reads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
  }

 private:
  mutable std::mutex mutex_;
  std::deque<std::string> values_;
  int reads_ = 0;
};

// Shared ownership lets a test hand the node to the fake kernel and still ask it for reads()
// afterwards.
std::shared_ptr<ScriptedNode> scripted(std::vector<std::string> values) {
  return std::make_shared<ScriptedNode>(std::move(values));
}

std::vector<std::string> repeat(int n, const std::string& v) {
  return std::vector<std::string>(n, v);
}

// Keeps the order of the parts, so join({{"400"}, repeat(50, "199")}) is one text of 400 followed
// by fifty of 199.
std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Runs the test in a directory and goes back afterwards.
class InDirectory {
 public:
  // The working directory belongs to the whole process, so it is changed only for the life of this
  // object. getcwd with a null buffer allocates the result, which is why it is freed here once
  // copied.
  explicit InDirectory(const std::string& dir) {
    char* old = getcwd(nullptr, 0);
    old_ = old != nullptr ? old : "/";
    free(old);
    EXPECT_EQ(0, chdir(dir.c_str()));
  }
  // Declare the object after the fixture root it enters. Destruction runs in reverse order, so the
  // process then leaves the directory before the root object goes away.
  ~InDirectory() { EXPECT_EQ(0, chdir(old_.c_str())); }

 private:
  std::string old_;
};

// Each test gets its own root, screen, operator, text record and log. A test that loops over cases
// shares them between its cases, so such loops clear the text, and where needed the results and
// the log, themselves.
class PowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The result tables are globals that outlive a fixture. Without the reset a verdict left by an
    // earlier test could satisfy a later check.
    results_reset();
    pcba_phone = MODE_PHONE;
    // A worker's verdict wakes the wait at once; a missing one gives up
    // after 200 empty waits.
    op.clock().set_real_wait_ms(50);
  }
  // Gives the raw bytes of the switch node, terminator included, so compare it with a string built
  // with an explicit length.
  std::string stop_charge() const { return root.read(CHARGE_STOP); }

  hosttest::FixtureRoot root;
  MemoryScreen screen;
  OperatorScript op;
  ScreenText text;
  hosttest::LogCapture log;
};

// ---- charge ----

void charger_board(const hosttest::FixtureRoot& root, const char* volts) {
  // Describes a healthy battery on a USB charger, which the case shows as "Charging Type:USB". The
  // volts text is in millivolts: "3900" appears as 3.90 V, and the charger's 5010 as 5.01 V. The
  // current node is left to each test.
  root.write(CHARGE_HEALTH, "Good\n");
  root.write(CHARGE_USB_ONLINE, "1\n");
  root.write(CHARGE_AC_ONLINE, "0\n");
  root.write(CHARGE_BATTERY_VOLTAGE, volts);
  root.write(CHARGE_CHARGER_VOLTAGE, "5010\n");
  // The length is given because the string constructor would otherwise stop at the NUL and drop
  // the second byte.
  root.write(CHARGE_STOP, std::string("1\0", 2));
}

TEST_F(PowerTest, ChargeCurrentIsTheMeanOfTheMiddleReadings) {
  // Fifty readings are taken and the ten lowest and ten highest dropped. In the first case ten 0s
  // and ten 900s go and thirty 400s remain, so the mean is 400. The limit lies at 200: a mean of
  // 199 fails. In the last case 30 times 143165577 is 4294967310, which 32 bits would cut to 14,
  // giving a mean of 0 and a wrong failure.
  struct Case {
    const char* name;
    std::vector<std::string> readings;
    int result;
    const char* current;
  } cases[] = {
      {"outliers dropped", join({repeat(10, "0"), repeat(10, "900"), repeat(30, "400")}), 1,
       "Charging Current:400mA"},
      {"mean 199", repeat(50, "199"), 2, "Charging Current:199mA"},
      {"mean 200", repeat(50, "200"), 1, "Charging Current:200mA"},
      {"unreadable", repeat(50, ""), 2, "Charging Current:0mA"},
      // Texts that are no whole number count as unreadable (0).
      {"not numbers", join({repeat(20, "400 mA"), repeat(30, "0x190")}), 2, "Charging Current:0mA"},
      // 30 of these overflow an int sum.
      {"sum beyond 32 bits", repeat(50, "143165577"), 1, "Charging Current:143165577mA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    results_reset();
    text.clear();
    charger_board(root, "3900\n");
    hosttest::FakeKernel kernel;
    // The first read is the current text, then the 50 readings.
    auto current = scripted(join({{"400"}, c.readings}));
    // From here reads of the current node come from the script instead of a file, while the other
    // nodes stay files in the fixture root.
    kernel.add(CHARGE_CURRENT, current);

    // A verdict of 1 is a pass and 2 a fail. The return value and the stored result must agree, so
    // both are checked.
    EXPECT_EQ(c.result, test_charge_start()) << text.dump();
    EXPECT_EQ(c.result, phone_results[16].result);
    // The script repeats its last text without complaint, so an extra sample would not show in the
    // mean. The count pins it to one look at the node's text plus 50 readings.
    EXPECT_EQ(51, current->reads());
    EXPECT_TRUE(text.has(c.current)) << text.dump();
    EXPECT_TRUE(text.has("Charging Type:USB"));
    EXPECT_TRUE(text.has("Charging Voltage:5.01 V"));
    EXPECT_TRUE(text.has(c.result == 1 ? "Test Pass!" : "Test Fail!",
                         c.result == 1 ? ScreenText::kGreen : ScreenText::kRed));
    EXPECT_EQ(std::string("1\0", 2), stop_charge());
    // The worker's verdict screen as the operator reads it.
    using namespace frametest;
    // One frame is fetched and all rows are judged on it, so the checks cannot mix two states of
    // the screen.
    frame f = screen.last_frame();
    EXPECT_TRUE(row_reads(f, 2, {{0, "The Voltage of the Battery3.90 V", kWhite}}));
    EXPECT_TRUE(row_reads(f, 3, {{0, "In Charging...", kGreen}}));
    EXPECT_TRUE(row_reads(f, 4, {{0, "Charging Type:USB", kWhite}}));
    EXPECT_TRUE(row_reads(f, 5, {{0, "Charging Voltage:5.01 V", kWhite}}));
    EXPECT_TRUE(row_reads(f, 6, {{0, c.current, kWhite}}));
    EXPECT_TRUE(row_reads(
        f, 7, {{0, c.result == 1 ? "Test Pass!" : "Test Fail!", c.result == 1 ? kGreen : kRed}}));
    // The verdict is the last row drawn. Anything below it would be left over from an earlier
    // screen.
    EXPECT_TRUE(rows_blank(f, 8, 30));
    // At the verdict both pass and fail are offered and next is not, since no prompt is waiting to
    // be continued.
    EXPECT_TRUE(button_shows(f, kPassButton, kShown, kGreen));
    EXPECT_TRUE(button_shows(f, kNextButton, kHidden));
    EXPECT_TRUE(button_shows(f, kFailButton, kShown, kRed));
  }
}

TEST_F(PowerTest, ExternalChargerJudgesTheFuelGauge) {
  // One reading above -40 passes at once, as -35 does. Otherwise two more are taken, and the first
  // and third are each compared with the second: -500, -900, -550 differ by 400 and 350 and pass,
  // while 100 and 50 fail. A third reading above -40 passes whatever the differences. The text
  // 4294967295 must be refused, because cut to 32 bits it would be -1, which is above -40 and
  // would pass.
  struct Case {
    std::vector<std::string> gauge;  // I1, I2, I3
    int result;
    int gauge_reads;
  } cases[] = {
      {{"-35"}, 1, 1},
      {{"-500", "-900", "-550"}, 1, 3},  // differences 400 and 350
      {{"-500", "-600", "-550"}, 2, 3},  // differences 100 and 50
      {{"-500", "-600", "-30"}, 1, 3},   // I3 above -40
      // A gauge that gives no number fails; nothing was measured.
      {{""}, 2, 1},
      {{"-35 mA"}, 2, 1},
      {{"4294967295"}, 2, 1},
      {{"-500", "gauge error", "-30"}, 2, 2},
      {{"-500", "-900", ""}, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge[0] + " then " + std::to_string(c.gauge.size() - 1) + " more");
    results_reset();
    charger_board(root, "3900\n");
    // This text in place of a number sends the case to the fuel gauge node, so the 50 readings of
    // the other path are not taken.
    root.write(CHARGE_CURRENT, "ext charge ic\n");
    hosttest::FakeKernel kernel;
    auto gauge = scripted(c.gauge);
    kernel.add(CHARGE_FGU_CURRENT, gauge);

    text.clear();
    EXPECT_EQ(c.result, test_charge_start()) << text.dump();
    EXPECT_EQ(c.result, phone_results[16].result);
    // Shows where the case stops: after one good reading, or at the first reading that is no
    // number. With "gauge error" as the second text, the third is never asked for.
    EXPECT_EQ(c.gauge_reads, gauge->reads());
    // With a single bad reading there is no current to show, so the line must be absent. Failures
    // with several readings are left out of both branches, and the text of their current line is
    // not checked.
    if (c.gauge.size() == 1 && c.result == 2) {
      EXPECT_FALSE(text.has("Battery Charging Current:")) << text.dump();
    } else if (c.result == 1) {
      // The value shown is the last one read, for example -550 out of -500, -900, -550.
      EXPECT_TRUE(text.has("Battery Charging Current:" + c.gauge.back() + " mA")) << text.dump();
    }
    EXPECT_TRUE(text.has(c.result == 1 ? "Test Pass!" : "Test Fail!",
                         c.result == 1 ? ScreenText::kGreen : ScreenText::kRed));
    EXPECT_EQ(std::string("1\0", 2), stop_charge());
  }
}

TEST_F(PowerTest, ChargeWithoutChargingRepeatsNotInCharging) {
  // Two ways of not charging. With no charger online the pass key is not offered. With a charger
  // online but a current node that reads "discharging" the operator may use the keys, and here
  // answers with fail.
  struct Case {
    const char* name;
    const char* health;
    const char* usb;
    const char* current;
    bool pass_hidden;
  } cases[] = {
      {"no charger online", "Unknown", "0", "300", true},
      {"discharging", "Good", "1", "discharging", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    results_reset();
    text.clear();
    charger_board(root, "3900\n");
    root.write(CHARGE_HEALTH, c.health);
    root.write(CHARGE_USB_ONLINE, c.usb);
    root.write(CHARGE_CURRENT, c.current);
    // Waiting for three red messages proves that the line is drawn again and again. A single
    // drawing would never let the key be pressed.
    auto shown = [&] { return text.count("Not in Charging!", ScreenText::kRed) >= 3; };
    if (c.pass_hidden) {
      // The pass key is ignored while no charger is online: fail ends it.
      op.press_when(KEY_VOLUMEDOWN, shown);
      // This key comes after the pass key in the script, so it is the one that must end the test.
      op.press(KEY_POWER);
    } else {
      op.press_when(KEY_POWER, shown);
    }
    // If the pass key had been accepted in the first case, the verdict would be 1.
    EXPECT_EQ(2, test_charge_start()) << text.dump();
    EXPECT_EQ(2, phone_results[16].result);
    EXPECT_FALSE(text.has("In Charging..."));
  }
}

TEST_F(PowerTest, FailedCurrentOnAFullBattery) {
  // The current of 100 is below the limit of 200, so both cases fail. The voltage only decides
  // whether the reason is added: 4150 mV counts as full and 4149 does not.
  struct Case {
    const char* volts;
    bool full;
  } cases[] = {{"4150", true}, {"4149", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volts);
    text.clear();
    charger_board(root, c.volts);
    root.write(CHARGE_CURRENT, "100");
    EXPECT_EQ(2, test_charge_start());
    EXPECT_EQ(c.full, text.has("Battery is Full!", ScreenText::kRed)) << text.dump();
    EXPECT_TRUE(text.has("Test Fail!", ScreenText::kRed));
  }
}

TEST_F(PowerTest, ChargeVerdictBeforeTheWaitIsKept) {
  // The file holds a steady 450, so the mean is 450 and the verdict a pass. The test is about that
  // verdict surviving when it is given before the main thread begins to wait for it.
  charger_board(root, "3900\n");
  root.write(CHARGE_CURRENT, "450");
  WorkerFirst first(10);
  EXPECT_EQ(1, test_charge_start());
  EXPECT_TRUE(first.held());
}

TEST_F(PowerTest, ChargeNodesReadAsZeroWhenMissing) {
  // No node has been written to the root yet, so each getter here meets a missing file and has to
  // report zero instead of an error.
  EXPECT_EQ(0.0f, charge_get_batvol());
  EXPECT_EQ(0.0f, charge_get_chrvol());
  EXPECT_EQ(0, charge_get_usbin());
  EXPECT_EQ(0, charge_get_acin());
  EXPECT_EQ(0, battery_current());
  // The buffer starts with old text to prove that a failed read empties it, so that no caller
  // shows a stale current.
  char buf[40] = "stale";
  charge_get_chrcur(buf, sizeof(buf));
  EXPECT_STREQ("", buf);

  // Charging switches write the digit and its terminator.
  root.write(CHARGE_STOP, "xx");
  // The node is a stop switch, so its sense is reversed: enabling charging writes 0 and disabling
  // it writes 1. Both writes are two bytes long.
  enable_charge();
  EXPECT_EQ(std::string("0\0", 2), stop_charge());
  disable_charge();
  EXPECT_EQ(std::string("1\0", 2), stop_charge());
}

// ---- EMMC ----

TEST_F(PowerTest, EmmcShowsItsCapacity) {
  // The size is a count of 512-byte sectors, shown in units of 2^30 bytes: 30535680 / 2097152 is
  // 14.56. The hex text 0x1D1F000 is the same number. Zero, negative, malformed and overflowing
  // sizes all fail, and the line then says whether the block folder exists, not how large the part
  // is.
  struct Case {
    bool present;
    const char* size;  // nullptr: no size node
    int result;
    const char* shown;
  } cases[] = {
      {true, "30535680\n", 1, "The Capacity of EMMC: 14.56 GB"},
      {true, "0x1D1F000", 1, "The Capacity of EMMC: 14.56 GB"},
      {true, "1099511627776\n", 1, "The Capacity of EMMC: 524288.00 GB"},  // 2^40 sectors
      {true, "0\n", 2, "The State of EMMC:EMMC on the Phone"},
      {true, "-1\n", 2, "The State of EMMC:EMMC on the Phone"},
      {true, "garbage", 2, "The State of EMMC:EMMC on the Phone"},
      {true, "30535680 sectors", 2, "The State of EMMC:EMMC on the Phone"},
      {true, "18446744073709551616", 2, "The State of EMMC:EMMC on the Phone"},  // 2^64
      {true, "", 2, "The State of EMMC:EMMC on the Phone"},
      {true, nullptr, 2, "The State of EMMC:EMMC on the Phone"},
      {false, nullptr, 2, "The State of EMMC:No EMMC on the Phone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // A root made inside the loop takes the place of the fixture's own for one case. Nodes of the
    // case before would otherwise still be there, and a missing size node could not be tested.
    hosttest::FixtureRoot board;
    results_reset();
    text.clear();
    // The bare folder is what marks the part as present. The size node is separate, so a case can
    // have the one without the other.
    if (c.present) board.mkdirs(EMMC_BLOCK);
    if (c.size != nullptr) board.write(EMMC_SIZE, c.size);
    EXPECT_EQ(c.result, test_emmc_start());
    EXPECT_EQ(c.result, phone_results[45].result);
    EXPECT_TRUE(text.has(c.shown)) << text.dump();
    EXPECT_TRUE(text.has(c.result == 1 ? "Test Pass!" : "Test Fail!",
                         c.result == 1 ? ScreenText::kGreen : ScreenText::kRed));
    // A size that could not be used must not appear as a capacity, not even as 0.00 GB.
    if (c.result == 2) {
      EXPECT_FALSE(text.has("The Capacity of EMMC:")) << text.dump();
    }
  }
}

// ---- node numbers ----

TEST(NodeNumbers, OnlyAWholeNumberThatFitsIsANumber) {
  // Blanks around a number are allowed, but anything else beside it is refused. The two parsers
  // differ on signs and base: "+7" and "-35" are numbers only for the int parser, 0x1D1F000 only
  // for the unsigned one in base 0. Each range is tried at its edge: 2147483647 is an int and
  // 2147483648 is not, and 2^64 - 1 fits where 2^64 does not.
  struct Case {
    const char* text;
    bool is_int;
    int int_value;
    bool is_u64;  // in base 0
    uint64_t u64_value;
  } cases[] = {
      {"402\n", true, 402, true, 402},
      {"  -35\t\n", true, -35, false, 0},
      {"+7", true, 7, false, 0},
      {"2147483647", true, 2147483647, true, 2147483647},
      {"-2147483648", true, -2147483647 - 1, false, 0},
      {"2147483648", false, 0, true, 2147483648u},
      {"4294967296", false, 0, true, 4294967296u},
      {"18446744073709551615", false, 0, true, UINT64_MAX},
      {"18446744073709551616", false, 0, false, 0},
      {"0x1D1F000", false, 0, true, 30535680},
      {"", false, 0, false, 0},
      {" \n", false, 0, false, 0},
      {"12 mA", false, 0, false, 0},
      {"- 1", false, 0, false, 0},
      {"ext charge ic", false, 0, false, 0},
      {"1.5", false, 0, false, 0},
  };
  for (const Case& c : cases) {
    // The quotes make leading and trailing blanks visible when a case fails.
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // The start value is one that no case expects, so the checks show that a parser which returns
    // -1 leaves its output alone. Callers can therefore set a default first.
    int i = 12345;
    EXPECT_EQ(c.is_int ? 0 : -1, node_parse_int(c.text, &i));
    EXPECT_EQ(c.is_int ? c.int_value : 12345, i);
    uint64_t u = 12345;
    EXPECT_EQ(c.is_u64 ? 0 : -1, node_parse_u64(c.text, 0, &u));
    EXPECT_EQ(c.is_u64 ? c.u64_value : 12345u, u);
  }
  uint64_t u = 0;
  EXPECT_EQ(-1, node_parse_u64("0x10", 10, &u));  // hex only where the node allows it
}

// ---- OTG ----

struct OtgBoard {
  const char* typeA;  // presence node contents; nullptr: no node
  const char* usb3;
  const char* typeC;
};

// A null member writes no node at all. That differs from a node with other contents, because the
// choice of port depends on which nodes exist.
void otg_board(const hosttest::FixtureRoot& root, const OtgBoard& b) {
  if (b.typeA != nullptr) root.write(OTG_TYPEA_SUPPORT, b.typeA);
  if (b.usb3 != nullptr) root.write(OTG_USB3_ENABLE, b.usb3);
  if (b.typeC != nullptr) root.write(OTG_TYPEC_ENABLE, b.typeC);
}

TEST_F(PowerTest, OtgKindIsDecidedByTheFirstExistingNode) {
  // The nodes are asked in the order type A, USB3, type C, and the first that exists decides
  // alone. Type A with "0" therefore means no port, although both later nodes say "enable". A
  // later node counts only when the earlier ones are missing.
  struct Case {
    OtgBoard board;
    int kind;
  } cases[] = {
      {{"1", "enable", "enable"}, OTG_TYPE_A},
      {{"0", "enable", "enable"}, OTG_NONE},  // no fall-through
      {{nullptr, "enable", "enable"}, OTG_USB3},
      {{nullptr, "off", "enable"}, OTG_NONE},
      {{nullptr, nullptr, "enable\n"}, OTG_TYPE_C},
      {{nullptr, nullptr, "off"}, OTG_NONE},
      {{nullptr, nullptr, nullptr}, OTG_NONE},
  };
  for (const Case& c : cases) {
    // A fresh root for each case matters here, because a type A node left from the first case
    // would decide all the others.
    hosttest::FixtureRoot board;
    otg_board(board, c.board);
    EXPECT_EQ(c.kind, is_support_otg())
        << (c.board.typeA ? c.board.typeA : "-") << " " << (c.board.usb3 ? c.board.usb3 : "-")
        << " " << (c.board.typeC ? c.board.typeC : "-");
  }
}

TEST_F(PowerTest, OtgStatusTexts) {
  // For types A and USB3 "low" means a plugged cable. Type A then reads its mode to tell host from
  // device. USB3 takes "low" as host and looks at the gadget state only on "high", where
  // CONFIGURED means device. Type C names the role in a single node.
  struct Case {
    int kind;
    const char* status;
    const char* second;  // typeA's mode or USB3's gadget state
    int result;
  } cases[] = {
      {OTG_TYPE_A, "low", "Mode = 0x1", OTG_HOST},
      {OTG_TYPE_A, "low", "Mode = 0x0", OTG_DEVICE},
      {OTG_TYPE_A, "high", "Mode = 0x1", OTG_STOPPED},
      {OTG_USB3, "low", "", OTG_HOST},
      {OTG_USB3, "high", "CONFIGURED", OTG_DEVICE},
      {OTG_USB3, "high", "DISCONNECTED", OTG_STOPPED},
      {OTG_TYPE_C, "host", nullptr, OTG_HOST},
      {OTG_TYPE_C, "device", nullptr, OTG_DEVICE},
      {OTG_TYPE_C, "none", nullptr, OTG_STOPPED},
  };
  // The running flag is clear: a wait without a cable ends after one step.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.status);
    hosttest::FixtureRoot board;
    // The type A paths are relative, so they are found only from the root of the board. The
    // process enters it before the status is asked for.
    InDirectory here(board.root());
    int result = 0;
    switch (c.kind) {
      case OTG_TYPE_A:
        // The slash turns the relative path into one below the fixture root, which is the same
        // file the check opens from its working directory.
        board.write("/" OTG_TYPEA_STATUS, c.status);
        board.write("/" OTG_TYPEA_MODE, c.second);
        result = check_typeA_otg_status();
        break;
      case OTG_USB3:
        board.write(OTG_USB3_STATUS, c.status);
        board.write(OTG_USB3_STATE, c.second);
        result = check_usb3_otg_status();
        break;
      default:
        board.write(OTG_TYPEC_STATUS, c.status);
        result = check_typeC_otg_status();
        break;
    }
    EXPECT_EQ(c.result, result);
  }
}

TEST_F(PowerTest, OtgHostWithAUsbDisk) {
  // Sectors of 512 bytes are shown as whole megabytes, with the fraction cut: 15633408 / 2048 is
  // 7633.5 and reads 7633 MB. The second size is 2^32 sectors, which would become 0 in a 32-bit
  // count.
  struct Case {
    const char* sectors;
    const char* shown;
  } cases[] = {
      {"15633408\n", "OTG Capacity: 7633 MB"},
      {"4294967296\n", "OTG Capacity: 2097152 MB"},  // 2 TiB: past 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sectors);
    results_reset();
    text.clear();
    // Only the type C node exists, so this is a type C port. Its role "host" together with the
    // disk size node leads to the pass offer.
    otg_board(root, {nullptr, nullptr, "enable"});
    root.write(OTG_TYPEC_STATUS, "host");
    root.write(OTG_UDISK_SIZE, c.sectors);
    // The size is drawn just before PASS is offered: wait until both show.
    // The worker clears and redraws its rows over and over, and another
    // thread's flip may come between two of them: wait for a frame in which
    // every row reads as a whole redraw leaves it.
    auto whole = [&](const frametest::frame& f) {
      using namespace frametest;
      // All rows are tested in one expression on one frame, so a frame caught between clearing and
      // redrawing is turned down as a whole.
      return row_reads(f, 2, {{0, "OTG Testing Start:", kWhite}}) &&
             row_reads(f, 3, {{0, "OTG Inserted!", kGreen}}) &&
             row_reads(f, 4, {{0, "OTG Host!", kGreen}}) &&
             row_reads(f, 5, {{0, "OTG Udisk Test Ok!", kGreen}}) &&
             row_reads(f, 6, {{0, c.shown, kGreen}}) && rows_blank(f, 7, 30) &&
             button_shows(f, kPassButton, kShown, kGreen);
    };
    frametest::frame shown;
    // The key is held back until the size has been drawn and pass is unlocked, as a pass key
    // pressed before the offer would not count. The frame is kept in an outer variable because it
    // has to be looked at after the test has ended.
    op.press_when(KEY_VOLUMEDOWN, [&] {
      shown = screen.frame_when(whole);
      return text.has(c.shown) && pass_locked == 0;
    });
    EXPECT_EQ(1, test_otg_start()) << text.dump();
    {
      using namespace frametest;
      // Repeats the rows of the condition one by one, so that a failure names the row that
      // differs.
      EXPECT_TRUE(row_reads(shown, 2, {{0, "OTG Testing Start:", kWhite}}));
      EXPECT_TRUE(row_reads(shown, 3, {{0, "OTG Inserted!", kGreen}}));
      EXPECT_TRUE(row_reads(shown, 4, {{0, "OTG Host!", kGreen}}));
      EXPECT_TRUE(row_reads(shown, 5, {{0, "OTG Udisk Test Ok!", kGreen}}));
      EXPECT_TRUE(row_reads(shown, 6, {{0, c.shown, kGreen}}));
      EXPECT_TRUE(rows_blank(shown, 7, 30));
      EXPECT_TRUE(button_shows(shown, kPassButton, kShown, kGreen));
      // The next and fail buttons are not part of the condition above, so this is the only place
      // where they are checked.
      EXPECT_TRUE(button_shows(shown, kNextButton, kHidden));
      EXPECT_TRUE(button_shows(shown, kFailButton, kShown, kRed));
    }
    EXPECT_EQ(1, phone_results[25].result);
    // The OTG verdict is kept in two tables, and both must carry it.
    EXPECT_EQ(1, pcba_results[25].result);
    // The kept frame shows the rows at one moment. This looks at the record of drawn texts
    // instead, and at their colour.
    for (const char* shown : {"OTG Inserted!", "OTG Host!", "OTG Udisk Test Ok!"}) {
      EXPECT_TRUE(text.has(shown, ScreenText::kGreen)) << shown;
    }
  }
}

TEST_F(PowerTest, OtgTypeADevice) {
  // The "1" in the type A node selects that port, and the low status with mode 0x0 then makes it a
  // plugged device.
  otg_board(root, {"1", nullptr, nullptr});
  InDirectory here(root.root());
  root.write("/" OTG_TYPEA_STATUS, "low");
  root.write("/" OTG_TYPEA_MODE, "Mode = 0x0");
  // Only host mode with a disk offers PASS.
  op.press_when(KEY_POWER, [&] { return text.has("OTG Device!", ScreenText::kGreen); });
  // The verdict of 2 comes from the operator's fail key. A device cable alone neither passes nor
  // ends the test.
  EXPECT_EQ(2, test_otg_start()) << text.dump();
  EXPECT_TRUE(text.has("OTG Inserted!", ScreenText::kGreen));
  EXPECT_FALSE(log.contains("insert as device"));
}

TEST_F(PowerTest, OtgGivesUpWithoutCableOrDisk) {
  // No key is scripted in either case, so the test has to end by itself. Without a cable it gives
  // up after 30 seconds, and with a cable but no disk after 9.
  struct Case {
    const char* name;
    const char* role;
    const char* countdown;  // last countdown text drawn
    int64_t seconds;        // time waited
  } cases[] = {
      {"no cable", "none", "Please Insert OTG in 30s!, 2s", 30},
      {"no disk", "host", "OTG Udisk Scaning..., 2s", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::FixtureRoot board;
    results_reset();
    text.clear();
    otg_board(board, {nullptr, "enable", nullptr});
    // USB3 reads "low" as a host cable. "high" without a gadget state node leaves it with no
    // cable. Neither case writes a disk size node.
    board.write(OTG_USB3_STATUS, c.role == std::string("host") ? "low" : "high");
    // The fake clock keeps counting from case to case, so only the difference belongs to this one.
    // The seconds are slept on that clock and do not have to pass in real time.
    int64_t before = op.clock().slept_ms();
    EXPECT_EQ(2, test_otg_start());
    EXPECT_TRUE(text.has(c.countdown)) << text.dump();
    EXPECT_TRUE(text.has("Does Not Test the Udisk!", ScreenText::kRed));
    EXPECT_GE(op.clock().slept_ms() - before, c.seconds * 1000);
    EXPECT_EQ(2, pcba_results[25].result);
  }
}

TEST_F(PowerTest, OtgWithoutPortEndsWithoutVerdict) {
  WorkerFirst first(10);
  // A board without a port returns 0, which is neither pass nor fail, and both result tables stay
  // untouched.
  EXPECT_EQ(0, test_otg_start());
  EXPECT_TRUE(first.held());
  EXPECT_TRUE(text.has("Does Not Support OTG!", ScreenText::kRed));
  EXPECT_EQ(0, phone_results[25].result);
  EXPECT_EQ(0, pcba_results[25].result);
}

// ---- SD card ----

class SdcardTest : public PowerTest {
 protected:
  // The host may have these variables set, and they choose the folder to be tested. They are saved
  // first and then removed, so that each test names its own storage.
  void SetUp() override {
    PowerTest::SetUp();
    saved("SECONDARY_STORAGE");
    saved("EXTERNAL_STORAGE");
    unsetenv("SECONDARY_STORAGE");
    unsetenv("EXTERNAL_STORAGE");
  }
  void TearDown() override {
    // The flag separates a variable that was set to an empty value from one that was not set, so
    // each goes back to exactly what it was. gtest runs this after a failed assertion too.
    for (auto& [name, value] : env_) {
      if (value.first) {
        setenv(name.c_str(), value.second.c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void saved(const char* name) {
    const char* v = getenv(name);
    // The value is copied at once, because the pointer from getenv may not be used after the
    // variable is changed or removed.
    env_[name] = {v != nullptr, v != nullptr ? v : ""};
  }

 public:
  // The folder that holds the card's file system.
  static constexpr const char* kCard = "/card";

  // A card with its size node, its mount point and the storage variable
  // naming the mount point.
  static void card(const hosttest::FixtureRoot& root, hosttest::FakeKernel& kernel,
                   const char* size = "31116288\n") {
    // Tells the fake kernel that this partition's files live in the card folder. Whatever is
    // written below the mount point then turns up there, which lets the tests tell the card from
    // the folder it is mounted on.
    kernel.add_card("/dev/block/mmcblk1p1", kCard);
    // A null size leaves the node out and an empty one creates a node without contents, which are
    // two different failures. The default of 31116288 sectors is 15193.5 MB and reads 15193 MB.
    if (size != nullptr) root.write("/sys/block/mmcblk1/size", size);
    root.mkdirs("/storage/sdcard0");
    setenv("EXTERNAL_STORAGE", "/storage/sdcard0", 1);
  }

 protected:
  static std::string test_bytes() {
    std::string bytes;
    // Two rounds of the values 0 to 255. Every byte value occurs, so zero bytes and bytes above
    // 127 must survive the trip to the card as well.
    for (int i = 0; i < 512; i++) bytes.push_back((char)(i % 256));
    return bytes;
  }

  // Maps each name to whether it was set and to its old value.
  std::map<std::string, std::pair<bool, std::string>> env_;
};

TEST_F(SdcardTest, WritesAndReadsBackTheTestFileOnTheCard) {
  hosttest::FakeKernel kernel;
  card(root, kernel);
  EXPECT_EQ(1, test_sdcard_start()) << text.dump();
  EXPECT_EQ(1, phone_results[14].result);
  // Read from the card folder, not through the mount point, so it proves that the bytes reached
  // the card's file system.
  EXPECT_EQ(test_bytes(), root.read(std::string(kCard) + "/test.txt"));
  EXPECT_FALSE(root.exists("/storage/sdcard0/test.txt"));  // under the mount, not beside it
  // The whole list is compared, so one mount and no more is allowed, with the vfat type and no
  // flags.
  EXPECT_EQ(std::vector<std::string>{"/dev/block/mmcblk1p1 /storage/sdcard0 vfat 0"},
            kernel.mounts());
  EXPECT_TRUE(text.has("15193 MB"));
  EXPECT_TRUE(text.has("SD RW Testing Good!", ScreenText::kGreen));

  // The secondary storage comes first: a folder on the card passes, one on
  // internal storage fails although the external one is on the card.
  root.mkdirs(std::string(kCard) + "/second");
  // The folder lies below the mount point of the first run, and the kernel still has the card
  // mounted, so the file lands in the card's second folder.
  setenv("SECONDARY_STORAGE", "/storage/sdcard0/second", 1);
  EXPECT_EQ(1, test_sdcard_start());
  EXPECT_EQ(test_bytes(), root.read(std::string(kCard) + "/second/test.txt"));
  root.mkdirs("/mnt/second");
  setenv("SECONDARY_STORAGE", "/mnt/second", 1);
  // The secondary folder alone decides. The case does not go on to the external storage when the
  // first choice is not on the card.
  EXPECT_EQ(2, test_sdcard_start());
  EXPECT_FALSE(root.exists("/mnt/second/test.txt"));
}

TEST_F(SdcardTest, CardSizesBeyond32Bits) {
  // The sectors are divided by 2048 to get megabytes. The largest 64-bit count gives 2^53 - 1, or
  // 9007199254740991, a result that multiplying by 512 first would lose by wrapping round.
  struct Case {
    const char* sectors;
    const char* shown;
  } cases[] = {
      {"4294967296\n", "2097152 MB"},   // 2 TiB
      {"17179869184\n", "8388608 MB"},  // 8 TiB
      {"18446744073709551615\n", "9007199254740991 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sectors);
    hosttest::FixtureRoot board;
    text.clear();
    hosttest::FakeKernel kernel;
    card(board, kernel, c.sectors);
    EXPECT_EQ(1, test_sdcard_start());
    EXPECT_TRUE(text.has(c.shown, ScreenText::kGreen)) << text.dump();
  }
}

// What the card is, and what the check makes of it: the result stored, the
// line shown, what is logged at error level and where test.txt ends up.
TEST_F(SdcardTest, TheCheckPassesOnlyOnTheCardsFileSystem) {
  // A mount that fails with EIO ends the check at once. EBUSY may mean that the card is already
  // there, so the check goes on and must then find out for itself whether the folder is on the
  // card. The last case mounts well but names a folder elsewhere. In the failing cases nothing may
  // be written.
  struct Case {
    const char* name;
    std::function<void(const hosttest::FixtureRoot&, hosttest::FakeKernel&)> board;
    int result;
    const char* shown;   // in green for a pass, red for a failure
    const char* logged;  // at error level; nullptr: no error logged
    bool on_card;        // test.txt holds the test bytes on the card
  } cases[] = {
      {"mounted by the case", [](const hosttest::FixtureRoot&, hosttest::FakeKernel&) {}, 1,
       "SD RW Testing Good!", nullptr, true},
      {"mounted already",
       [](const hosttest::FixtureRoot&, hosttest::FakeKernel&) {
         ASSERT_EQ(0, kdev_mount("/dev/block/mmcblk1p1", "/storage/sdcard0", "vfat", 0, nullptr));
       },
       1, "SD RW Testing Good!", nullptr, true},
      {"mount failing",
       [](const hosttest::FixtureRoot&, hosttest::FakeKernel& k) { k.fail_mounts(EIO); }, 2,
       "SD Mount Failed!", "/dev/block/mmcblk1p1 mount failed", false},
      {"busy mount point, card not on it",
       [](const hosttest::FixtureRoot&, hosttest::FakeKernel& k) { k.fail_mounts(EBUSY); }, 2,
       "SD RW Failed!", "/storage/sdcard0 is not on the card", false},
      {"storage on internal flash",
       [](const hosttest::FixtureRoot& r, hosttest::FakeKernel&) {
         r.mkdirs("/data/media/0");
         setenv("EXTERNAL_STORAGE", "/data/media/0", 1);
       },
       2, "SD RW Failed!", "/data/media/0 is not on the card", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::FixtureRoot board;
    results_reset();
    text.clear();
    log.clear();
    {
      // The inner block ends the fake kernel before the results and files are examined.
      hosttest::FakeKernel kernel;
      card(board, kernel);
      // Has to follow card(), which sets the external storage. The internal flash case replaces
      // that value, and the mounted case needs the partition and the mount point to exist.
      c.board(board, kernel);
      EXPECT_EQ(c.result, test_sdcard_start());
    }
    EXPECT_EQ(c.result, phone_results[14].result);
    EXPECT_TRUE(text.has(c.shown, c.result == 1 ? ScreenText::kGreen : ScreenText::kRed))
        << text.dump();
    EXPECT_TRUE(text.has(c.result == 1 ? "Test Pass!" : "Test Fail!"));
    if (c.logged != nullptr) {
      // Exactly one error is expected, so a failure reported twice would be noticed.
      EXPECT_EQ(1, log.count(ANDROID_LOG_ERROR, c.logged)) << log.dump();
    } else {
      EXPECT_EQ(0, log.count(ANDROID_LOG_ERROR, "")) << log.dump();
    }
    EXPECT_EQ(c.on_card ? test_bytes() : "", board.read(std::string(kCard) + "/test.txt"));
    // Neither the bare mount folder nor the internal folder may receive the file, whatever the
    // verdict.
    EXPECT_FALSE(board.exists("/storage/sdcard0/test.txt"));
    EXPECT_FALSE(board.exists("/data/media/0/test.txt"));
    unsetenv("EXTERNAL_STORAGE");
  }
}

// An entry already named test.txt that is not a regular file fails the
// check and is left as it was.
TEST_F(SdcardTest, TestFileThatIsNoRegularFileIsLeftAlone) {
  // Each case plants an entry under the name of the test file and brings a check that it is still
  // the same entry. The check must refuse it without following, replacing or removing it.
  struct Case {
    const char* name;
    std::function<void(const hosttest::FixtureRoot&)> plant;
    std::function<bool(const hosttest::FixtureRoot&)> untouched;
  } cases[] = {
      {"link to a result file",
       [](const hosttest::FixtureRoot& r) {
         // A known pattern of 256 bytes, unlike the test bytes, so that any write through the link
         // would show.
         r.write(PCBA_RESULT_PATH, std::string(256, '\1'));
         ASSERT_EQ(0, symlink(r.path(PCBA_RESULT_PATH).c_str(),
                              r.path(std::string(kCard) + "/test.txt").c_str()));
       },
       [](const hosttest::FixtureRoot& r) {
         struct stat st;
         // Both ends are examined: the target still has its pattern, and the name on the card is
         // still a link. lstat is needed because stat would follow the link and report the target.
         return r.read(PCBA_RESULT_PATH) == std::string(256, '\1') &&
                lstat(r.path(std::string(kCard) + "/test.txt").c_str(), &st) == 0 &&
                S_ISLNK(st.st_mode);
       }},
      {"directory",
       [](const hosttest::FixtureRoot& r) { r.mkdirs(std::string(kCard) + "/test.txt/x"); },
       [](const hosttest::FixtureRoot& r) { return r.exists(std::string(kCard) + "/test.txt/x"); }},
      {"fifo",
       [](const hosttest::FixtureRoot& r) {
         // Opening a fifo for writing alone waits until a reader appears. There is none here, so a
         // check that opened it that way would hang instead of failing.
         ASSERT_EQ(0, mkfifo(r.path(std::string(kCard) + "/test.txt").c_str(), 0600));
       },
       [](const hosttest::FixtureRoot& r) {
         struct stat st;
         return stat(r.path(std::string(kCard) + "/test.txt").c_str(), &st) == 0 &&
                S_ISFIFO(st.st_mode);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::FixtureRoot board;
    results_reset();
    text.clear();
    {
      hosttest::FakeKernel kernel;
      card(board, kernel);
      // Comes after card() has set up the card folder, in which the entry is planted.
      c.plant(board);
      EXPECT_EQ(2, test_sdcard_start());
    }
    EXPECT_EQ(2, phone_results[14].result);
    EXPECT_TRUE(text.has("SD RW Failed!", ScreenText::kRed)) << text.dump();
    EXPECT_TRUE(c.untouched(board));
    unsetenv("EXTERNAL_STORAGE");
  }
}

TEST_F(SdcardTest, Failures) {
  // Each case stops the run one stage later: opening the card, its size, the storage folder, and
  // finally the read-back. The shown line names the stage, and the log tells apart causes that
  // share a line.
  struct Case {
    const char* name;
    std::function<void(const hosttest::FixtureRoot&, hosttest::FakeKernel&)> board;
    const char* shown;
    const char* logged;
  } cases[] = {
      {"no card", [](const hosttest::FixtureRoot&, hosttest::FakeKernel&) {}, "SD Open Failed!",
       "open"},
      {"no size node",
       [](const hosttest::FixtureRoot& r, hosttest::FakeKernel& k) { card(r, k, nullptr); },
       "Failed to Get SD Capacity!", "open /sys/block/mmcblk1/size failed"},
      {"empty size node",
       [](const hosttest::FixtureRoot& r, hosttest::FakeKernel& k) { card(r, k, ""); },
       "Failed to Get SD Capacity!", "read /sys/block/mmcblk1/size failed"},
      {"no storage variable",
       [](const hosttest::FixtureRoot& r, hosttest::FakeKernel& k) {
         card(r, k);
         // Undoes what card() has just set, so the order of these two calls matters.
         unsetenv("EXTERNAL_STORAGE");
       },
       "SD RW Failed!", "Can't find the external storage environment"},
      {"directory too long",
       [](const hosttest::FixtureRoot& r, hosttest::FakeKernel& k) {
         card(r, k);
         // A path of 301 characters. It must be refused by its length, with a message of its own,
         // and not be cut to fit.
         setenv("EXTERNAL_STORAGE", ("/" + std::string(300, 'd')).c_str(), 1);
       },
       "SD RW Failed!", "too long"},
      {"short read-back",
       [](const hosttest::FixtureRoot& r, hosttest::FakeKernel& k) {
         card(r, k);
         // Lets one read through and then reports the end of the file. The case wrote 512 bytes
         // and gets back at most 100, so it must notice the missing rest and not merely compare
         // what came.
         struct ShortRead : hosttest::FakeNode {
           ssize_t read(int fd, void* buf, size_t count) override {
             // 100 bytes, then the file seems to end.
             if (done_++ > 0) return 0;
             // The qualified name calls the system function. A bare read would find this method
             // itself.
             return ::read(fd, buf, count < 100 ? count : 100);
           }
           int done_ = 0;
         };
         k.add(std::string(kCard) + "/test.txt", std::make_shared<ShortRead>());
       },
       "SD RW Failed!", "read data failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::FixtureRoot board;
    results_reset();
    text.clear();
    log.clear();
    {
      hosttest::FakeKernel kernel;
      c.board(board, kernel);
      EXPECT_EQ(2, test_sdcard_start());
    }
    EXPECT_EQ(2, phone_results[14].result);
    EXPECT_TRUE(text.has(c.shown, ScreenText::kRed)) << text.dump();
    EXPECT_TRUE(text.has("Test Fail!", ScreenText::kRed));
    EXPECT_TRUE(log.contains(c.logged)) << log.dump();
    unsetenv("EXTERNAL_STORAGE");
  }
}

// The device node does not exist for the first run, which fails. Creating it as a file is enough
// for the second to pass.
TEST_F(SdcardTest, PretestMountsAndOpens) {
  hosttest::FakeCommands commands;
  EXPECT_EQ(2, sdcard_pretest());
  EXPECT_EQ(2, phone_results[14].result);
  root.write("/dev/block/mmcblk1p1", "");
  EXPECT_EQ(1, sdcard_pretest());
  EXPECT_EQ(1, phone_results[14].result);
  // The mount command is given on both runs, so the missing node does not prevent it. The text is
  // compared exactly, including the two blanks before the mount point.
  EXPECT_EQ(std::vector<std::string>(2, "mount -t vfat /dev/block/mmcblk1p1  /sdcard"),
            commands.commands());
}

// ---- RTC ----

TEST_F(PowerTest, RtcThreeTicksTakeTwoToThreeSeconds) {
  // Ticks and end are microseconds counted from the start, and each tick falls on a whole second:
  // 600000 + 400000 is 1000000. Three ticks take between two and three seconds, depending on how
  // far into a second the run begins. The upper limit is tested closely: 2999998 passes and
  // 2999999 fails.
  struct Case {
    int64_t start;  // microseconds into the second at the start
    std::vector<int64_t> ticks;
    int64_t end;
    int result;
  } cases[] = {
      {600000, {400000, 1400000, 2400000}, 2400000, 1},
      {0, {1000000, 2000000, 3000000}, 3000000, 2},
      {999999, {1, 1000001, 2000001}, 2000001, 1},
      {2, {999998, 1999998, 2999998}, 2999998, 1},
      {2, {999998, 1999998, 2999998}, 2999999, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    results_reset();
    text.clear();
    // The clock stands on a whole second; every case starts on the next.
    int64_t second = (op.clock().wall_us() / 1000000 + 1) * 1000000 - op.clock().wall_us();
    // The script must follow the order in which the case reads the clock: twice at the start, once
    // for each tick and once at the end. For the first case these are 600000 twice, then 1000000,
    // 2000000, 3000000 and 3000000 again after the chosen second.
    std::vector<int64_t> reads = {second + c.start, second + c.start};  // time of day, seconds
    for (int64_t t : c.ticks) reads.push_back(second + c.start + t);
    reads.push_back(second + c.start + c.end);
    op.clock().script_wall_us(reads);
    EXPECT_EQ(c.result, test_rtc_start());
    EXPECT_EQ(c.result, phone_results[24].result);
    // The elapsed time is the last reading less the first, without any rounding.
    EXPECT_TRUE(log.contains("time_use time is " + std::to_string(c.end)));
    EXPECT_TRUE(text.has(c.result == 1 ? "Test Pass!" : "Test Fail!",
                         c.result == 1 ? ScreenText::kGreen : ScreenText::kRed));
  }
}

TEST_F(PowerTest, RtcShowsDateAndTime) {
  // The fake wall clock stands at 2026-01-01 00:00:00 UTC, its local time.
  std::vector<int64_t> reads = {500000, 500000, 1200000, 2200000, 3200000, 3200000};
  op.clock().script_wall_us(reads);
  int64_t at = op.clock().wall_us() / 1000000;
  EXPECT_EQ(1, test_rtc_start());
  struct tm t;
  // The third tick is read at 3200000 microseconds, which is second 3, and that is the time left
  // on the screen. The run takes 3200000 - 500000 = 2700000 microseconds and passes.
  time_t last = (time_t)at + 3;
  gmtime_r(&last, &t);
  char expect[32];
  // The hour is on the 12-hour clock, so three seconds after midnight reads 12:00:03 and not
  // 00:00:03.
  strftime(expect, sizeof(expect), "Time:%I:%M:%S", &t);
  EXPECT_TRUE(text.has(expect, ScreenText::kGreen)) << text.dump();
  strftime(expect, sizeof(expect), "Data:%Y/%m/%d", &t);
  EXPECT_TRUE(text.has(expect, ScreenText::kGreen));
}

// ---- fingerprint ----

const uint32_t kGreen = frametest::kGreen;
// Lets the fingerprint tables name the frame colours directly. The tests above bring them in with
// a using directive inside their own blocks.
const uint32_t kRed = frametest::kRed;

// The values are passed to the fake library as numbers, so their order has to match its own
// numbering. It is also the order in which the calls are listed in kAllCalls.
enum { F_INIT, F_SPI, F_INTERRUPT, F_RESET, F_DEADPIXEL, F_BUBBLE, F_DETECT, F_DEINIT };

// Call install() before script() or calls(), as both go through pointers that are null until a
// library has been loaded.
class FingerprintTest : public PowerTest {
 protected:
  // Installs a fake factory library and returns its handle (the one the case
  // gets, since the library stays loaded).
  void* install(const hosttest::FixtureRoot& board, const char* library) {
    std::string target = board.path(FACTORYLIB_PATH);
    board.mkdirs("/system/lib");
    // The copy goes through the shell, and the quotes keep a path with blanks in one piece.
    std::string copy = "cp '" + std::string(library) + "' '" + target + "'";
    EXPECT_EQ(0, system(copy.c_str()));
    // The library is loaded here before the case loads it. The loader then gives the case the same
    // instance, so what is scripted through this handle is what the case meets. The handle is not
    // closed, which also keeps the two pointers usable.
    void* handle = dlopen(target.c_str(), RTLD_NOW);
    EXPECT_NE(nullptr, handle) << dlerror();
    script_ = reinterpret_cast<void (*)(int, int)>(dlsym(handle, "fake_factorylib_script"));
    calls_ = reinterpret_cast<const char* (*)(void)>(dlsym(handle, "fake_factorylib_calls"));
    return handle;
  }
  void script(int call, int result) { script_(call, result); }
  // Copies the library's text into a string, so a comparison does not depend on what the library
  // does with its buffer later.
  std::string calls() { return calls_(); }

  void (*script_)(int, int) = nullptr;
  const char* (*calls_)(void) = nullptr;
};

const char kAllCalls[] =
    "factory_init spi_test interrupt_test reset_test deadpixel_test(0) bubble_test "
    "finger_detect factory_deinit";
// The same list without finger_detect. It is expected when a self test fails and also when the
// operator leaves at the second prompt, and in both the library is still shut down.
const char kSelfTestCalls[] =
    "factory_init spi_test interrupt_test reset_test deadpixel_test(0) bubble_test "
    "factory_deinit";

TEST_F(FingerprintTest, LibraryResults) {
  // A failing self test does not cut the others short: with spi failing, the reset, dead pixel and
  // bubble tests still run, and only the finger detection is left out. row3 is empty for those
  // cases because their message takes a single row.
  struct Case {
    const char* name;
    int call;  // scripted to fail (-1: none)
    int result;
    const char* shown;
    const char* calls;
    std::vector<frametest::text> row2, row3;  // the final frame
  } cases[] = {
      {"all good",
       -1,
       1,
       "Test Pass!",
       kAllCalls,
       {{0, "Recognition Starting...", kGreen}},
       {{0, "Test Pass!", kGreen}}},
      {"no finger",
       F_DETECT,
       2,
       "Test Fail!",
       kAllCalls,
       {{0, "Recognition Starting...", kGreen}},
       {{0, "Test Fail!", kRed}}},
      {"spi",
       F_SPI,
       2,
       "FingerSor Recognition Failed!",
       kSelfTestCalls,
       {{0, "FingerSor Recognition Failed!", kRed}},
       {}},
      {"dead pixels",
       F_DEADPIXEL,
       2,
       "FingerSor Recognition Failed!",
       kSelfTestCalls,
       {{0, "FingerSor Recognition Failed!", kRed}},
       {}},
      {"bubbles",
       F_BUBBLE,
       2,
       "FingerSor Recognition Failed!",
       kSelfTestCalls,
       {{0, "FingerSor Recognition Failed!", kRed}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::FixtureRoot board;
    results_reset();
    text.clear();
    install(board, FAKE_FACTORYLIB);
    // A result of 1 makes the chosen call fail. Calls that are not scripted succeed.
    if (c.call >= 0) script(c.call, 1);
    // The first key answers the prompt before the self tests, the second the one before the finger
    // detection.
    op.press(KEY_VIRTUAL_NEXT);
    op.press(KEY_VIRTUAL_NEXT);
    EXPECT_EQ(c.result, test_fingersor_start()) << text.dump();
    EXPECT_EQ(c.result, phone_results[41].result);
    EXPECT_TRUE(text.has(c.shown, c.result == 1 ? ScreenText::kGreen : ScreenText::kRed))
        << text.dump();
    EXPECT_EQ(c.calls, calls());
    // Each message replaced the whole two-row prompt before it.
    frametest::frame f = screen.last_frame();
    EXPECT_TRUE(frametest::row_reads(f, 2, c.row2));
    EXPECT_TRUE(frametest::row_reads(f, 3, c.row3));
    // Together with the two rows above, this covers everything below the title area, so no part of
    // an older prompt can remain unnoticed.
    EXPECT_TRUE(frametest::rows_blank(f, 4, 30));
  }
}

TEST_F(FingerprintTest, MissingEntryPointOrLibrary) {
  // A library that loads but lacks an entry point is a failure with verdict 2. A library that is
  // missing altogether, further down, returns 0 and stores no verdict.
  install(root, FAKE_FACTORYLIB_NO_BUBBLE);
  op.press(KEY_VIRTUAL_NEXT);
  EXPECT_EQ(2, test_fingersor_start());
  EXPECT_EQ(2, phone_results[41].result);
  EXPECT_TRUE(text.has("Fingersor Lib Open Failed!", ScreenText::kRed));
  EXPECT_EQ("", calls());

  // This root takes over from the one that holds the library, so the same path now leads to
  // nothing.
  hosttest::FixtureRoot no_library;
  results_reset();
  text.clear();
  op.press(KEY_VIRTUAL_NEXT);
  EXPECT_EQ(0, test_fingersor_start());
  EXPECT_EQ(0, phone_results[41].result);
  EXPECT_TRUE(log.contains("fingersor lib dlopen failed!"));
  // Nothing is drawn after the initialisation text.
  std::vector<ScreenText::Text> all = text.all();
  // An assertion, not an expectation, because back() on an empty list is undefined.
  ASSERT_FALSE(all.empty());
  EXPECT_EQ("Not Touch The FingerSor!", all.back().text);  // the text's second row
}

TEST_F(FingerprintTest, StartPromptKeys) {
  // At either prompt only next goes on, and both pass keys are ignored. Back, power and volume up
  // leave at the first prompt before the library has been called. Leaving at the second comes
  // after the self tests, so their calls and the shutdown are expected, but not the detection.
  struct Case {
    std::vector<int> keys;
    int result;
    const char* calls;
  } cases[] = {
      // The pass key does nothing at a prompt.
      {{KEY_VOLUMEDOWN, KEY_VIRTUAL_NEXT, KEY_VOLUMEDOWN, KEY_VIRTUAL_NEXT}, 1, kAllCalls},
      {{KEY_VIRTUAL_PASS, KEY_VIRTUAL_NEXT, KEY_VIRTUAL_NEXT}, 1, kAllCalls},
      {{KEY_BACK}, 0, ""},
      {{KEY_POWER}, 0, ""},
      {{KEY_VOLUMEUP}, 0, ""},
      {{KEY_VIRTUAL_NEXT, KEY_BACK}, 0, kSelfTestCalls},
      {{KEY_VIRTUAL_NEXT, KEY_POWER}, 0, kSelfTestCalls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.keys.size()) + " keys, first " + std::to_string(c.keys[0]));
    hosttest::FixtureRoot board;
    results_reset();
    text.clear();
    install(board, FAKE_FACTORYLIB);
    // All keys are queued before the test starts and are used in this order, each at the prompt
    // that is then waiting.
    for (int key : c.keys) op.press(key);
    EXPECT_EQ(c.result, test_fingersor_start());
    EXPECT_EQ(c.result, phone_results[41].result);
    EXPECT_EQ(c.calls, calls());
    // Leaving a prompt shows the red fail line although the stored result stays 0, so the screen
    // and the result table differ on purpose here.
    if (c.result == 0) {
      frametest::frame f = screen.last_frame();
      EXPECT_TRUE(frametest::row_reads(f, 2, {{0, "Test Fail!", kRed}}));
      EXPECT_TRUE(frametest::rows_blank(f, 3, 30));
    }
  }
}

}  // namespace
