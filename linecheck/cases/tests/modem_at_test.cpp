// The AT exchange, its line reader and the answer tokenizer, against the
// simulated modem on a fixture root and a fake clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cases/modem.h"
#include "platform/host/kernel.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "platform/host/testing/modem_sim.h"
#include "cases/tests/ui_script.h"

using hosttest::modem_error;
using hosttest::modem_ok;
using hosttest::modem_silent;
using hosttest::ModemReply;

namespace {

const char kSim1[] = "/dev/stty_lte1";
const char kCall[] = "/dev/stty_lte2";

// `r`, sent only `ms` after the command came.
ModemReply delayed(ModemReply r, int64_t ms) {
  r.delay_ms = ms;
  return r;
}

class ModemAtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.write("/default.prop", "persist.modem.l.enable=1\n");
    ASSERT_EQ(0, sim.add_channel(kSim1));
    ASSERT_EQ(0, sim.add_channel(kCall));
  }
  void TearDown() override {
    for (int fd : fds) {
      at_channel_forget(fd);
      kdev_close(fd);
    }
    sim_fd[0] = -1;
  }
  int open_channel(const char* path) {
    int fd = kdev_open(path, O_RDWR);
    EXPECT_GE(fd, 0) << path;
    fds.push_back(fd);
    return fd;
  }
  int64_t now_ms() {
    struct timespec ts = op.clock().now();
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
  }

  hosttest::FixtureRoot root;
  OperatorScript op;
  hosttest::ModemSimulator sim{&op.clock()};
  hosttest::LogCapture logs;
  std::vector<int> fds;
};

TEST_F(ModemAtTest, ExchangeResultsAsATable) {
  const std::string long_line(40, 'x');
  struct Case {
    const char* what;
    ModemReply reply;
    size_t size;
    int timeout;
    int result;
    std::string stored;
    const char* log;    // a line the exchange must log
    int64_t waited_ms;  // fake time the exchange takes
  } cases[] = {
      {"one 8-byte line", modem_ok({"12345678"}), 1024, 0, 8, "12345678", "<<<< at_rsp: 12345678",
       0},
      {"two lines stored back to back", modem_ok({"ab", "cd"}), 1024, 0, 4, "abcd", nullptr, 0},
      {"exactly full with the terminator", modem_ok({"1234567"}), 8, 0, 7, "1234567", nullptr, 0},
      {"one byte too long", modem_ok({"12345678"}), 8, 0, -1, "", "recv too many word, (9) > (8)",
       0},
      {"too long over lines", modem_ok({long_line, long_line}), 64, 0, -1, long_line,
       "recv too many word", 0},
      {"error after a prefix", modem_silent({"+CME ERROR: 10"}), 1024, 0, -1, "", nullptr, 0},
      {"plain error", modem_error(), 1024, 0, -1, "", nullptr, 0},
      {"OK inside a word", modem_silent({"+V: 1", "BOOKED", "rest"}), 1024, 0, 5, "+V: 1", nullptr,
       0},
      {"silence, default time-out", modem_silent(), 1024, 0, -1, "", "mmitest select time out",
       5000},
      {"silence, 2 s", modem_silent(), 1024, 2, -1, "", "mmitest select time out", 2000},
      {"answer within the time-out", delayed(modem_ok({"late"}), 3000), 1024, 4, 4, "late", nullptr,
       3000},
  };
  // Each case's command gets the next reply of the sequence, on a channel of
  // its own: a case that times out leaves its channel out of step.
  for (const Case& c : cases) sim.on("AT+T", c.reply);
  for (const Case& c : cases) {
    int fd = open_channel(kSim1);
    logs.clear();
    char answer[1024];
    memset(answer, '#', sizeof(answer));
    int64_t start = now_ms();
    EXPECT_EQ(c.result, modem_send_at(fd, "AT+T", answer, c.size, c.timeout)) << c.what;
    EXPECT_EQ(c.waited_ms, now_ms() - start) << c.what;
    if (c.result >= 0) {
      EXPECT_EQ(c.stored, std::string(answer)) << c.what;
    } else {
      EXPECT_EQ(0, strncmp(answer, c.stored.c_str(), c.stored.size())) << c.what;
    }
    EXPECT_LE(strnlen(answer, sizeof(answer)), c.size - 1) << c.what;
    if (c.log != nullptr) {
      EXPECT_TRUE(logs.contains(c.log)) << c.what << "\n" << logs.dump();
    }
    at_channel_forget(fd);
  }
  EXPECT_EQ(std::vector<std::string>(std::size(cases), "AT+T"), sim.commands(kSim1));
}

TEST_F(ModemAtTest, EchoAndUnsolicitedLinesAreStored) {
  sim.set_echo(true);
  sim.on("AT+CGMR", modem_ok({"+ECHO? no", "V1.0"}));
  int fd = open_channel(kSim1);
  char answer[256];
  ASSERT_EQ(20, modem_send_at(fd, "AT+CGMR", answer, sizeof(answer), 0));
  EXPECT_STREQ("AT+CGMR+ECHO? noV1.0", answer);
  EXPECT_EQ(std::vector<std::string>{"AT+CGMR"}, sim.commands(kSim1));
}

TEST_F(ModemAtTest, NegativeDescriptorUsesSim1OnlyWhenOpen) {
  sim.on("AT", modem_ok({"sim1"}));
  char answer[64];
  // SIM 1 not open: nothing is written anywhere.
  EXPECT_EQ(-1, modem_send_at(-1, "AT", answer, sizeof(answer), 0));
  EXPECT_EQ(-1, tel_send_at(-1, "AT", answer, sizeof(answer), 0));
  EXPECT_TRUE(sim.commands(kSim1).empty());
  EXPECT_TRUE(logs.contains("mmitest write err"));

  sim_fd[0] = open_channel(kSim1);
  EXPECT_EQ(4, modem_send_at(-1, "AT", answer, sizeof(answer), 0));
  EXPECT_STREQ("sim1", answer);
  // The call test's exchange has no fallback.
  EXPECT_EQ(-1, tel_send_at(-1, "AT", answer, sizeof(answer), 0));
  EXPECT_EQ(std::vector<std::string>{"AT"}, sim.commands(kSim1));
  EXPECT_EQ(-1, modem_send_at(sim_fd[0], nullptr, answer, sizeof(answer), 0));
  EXPECT_TRUE(logs.contains("error param"));
}

TEST_F(ModemAtTest, OneLineThenSilenceEndsAtTheTimeOutCountedFromTheCommand) {
  ModemReply part = modem_silent({"+PART: 1"});
  part.delay_ms = 800;
  sim.on("AT+HANG", part);
  int fd = open_channel(kSim1);
  char answer[64];
  int64_t start = now_ms();
  EXPECT_EQ(-1, modem_send_at(fd, "AT+HANG", answer, sizeof(answer), 1));
  EXPECT_EQ(1000, now_ms() - start);
  EXPECT_TRUE(logs.contains("<<<< at_rsp: +PART: 1")) << logs.dump();
  EXPECT_TRUE(logs.contains("mmitest select time out"));
}

// The second exchange after a first that ended before its final line gets
// only its own answer, in the orders that would hand it the first one's.
TEST_F(ModemAtTest, ExchangeAfterOneThatEndedEarlyGetsOnlyItsOwnAnswer) {
  const std::string long_line(40, 'x');
  struct Case {
    const char* what;
    ModemReply first;
    ModemReply second;
    int result;          // of the second exchange
    std::string stored;  // by it
    std::vector<std::string> sent;
    int64_t took_ms;  // both exchanges
  } cases[] = {
      {"a late OK due after the next command would have gone out",
       delayed(modem_ok(), 5500),
       delayed(modem_error(), 1000),
       -1,
       "",
       {"AT+FIRST", "AT+SECOND"},
       6500},
      {"an over-long answer whose OK comes later",
       [&] {
         ModemReply r = modem_ok({long_line, long_line});
         r.final_delay_ms = 500;
         return r;
       }(),
       delayed(modem_error(), 1000),
       -1,
       "",
       {"AT+FIRST", "AT+SECOND"},
       500 + 1000},
      {"an answer that never ends: AT brings the channel back",
       modem_silent({"+PART: 1"}),
       modem_ok({"own"}),
       3,
       "own",
       {"AT+FIRST", "AT", "AT+SECOND"},
       5000 + 5000},
  };
  sim.on("AT", modem_ok());
  for (const Case& c : cases) {
    sim.on("AT+FIRST", c.first);
    sim.on("AT+SECOND", c.second);
  }
  size_t sent = 0;
  for (const Case& c : cases) {
    int fd = open_channel(kSim1);
    logs.clear();
    char answer[64];
    int64_t start = now_ms();
    EXPECT_EQ(-1, modem_send_at(fd, "AT+FIRST", answer, sizeof(answer), 5)) << c.what;
    EXPECT_EQ(c.result, modem_send_at(fd, "AT+SECOND", answer, sizeof(answer), 5)) << c.what;
    EXPECT_EQ(c.stored, std::string(answer)) << c.what;
    EXPECT_EQ(c.took_ms, now_ms() - start) << c.what << "\n" << logs.dump();
    std::vector<std::string> all = sim.commands(kSim1);
    EXPECT_EQ(c.sent, std::vector<std::string>(all.begin() + (long)sent, all.end())) << c.what;
    sent = all.size();
    at_channel_forget(fd);
  }
}

TEST_F(ModemAtTest, ChannelThatNeverComesBackFailsWithoutSendingTheCommand) {
  sim.on("AT+FIRST", modem_silent());
  sim.set_default(modem_silent());
  int fd = open_channel(kSim1);
  EXPECT_EQ(-1, modem_send_at(fd, "AT+FIRST", nullptr, 0, 1));
  EXPECT_EQ(-1, modem_send_at(fd, "AT+SECOND", nullptr, 0, 1));
  EXPECT_EQ((std::vector<std::string>{"AT+FIRST", "AT"}), sim.commands(kSim1));
  EXPECT_TRUE(logs.contains("channel out of step, AT+SECOND not sent")) << logs.dump();
}

TEST_F(ModemAtTest, LateAnswerNeverCompletesTheNextExchange) {
  ModemReply late = modem_ok();
  late.delay_ms = 8000;
  sim.on("AT+SLOW", late);
  sim.on("AT+NEXT", modem_silent());
  int fd = open_channel(kSim1);
  char answer[64];
  EXPECT_EQ(-1, modem_send_at(fd, "AT+SLOW", answer, sizeof(answer), 5));
  // The late "OK" arrives between the exchanges, and text is left over.
  op.clock().advance_ms(4000);
  sim.send(kSim1, "+STALE\r\n");
  EXPECT_EQ(-1, modem_send_at(fd, "AT+NEXT", answer, sizeof(answer), 1));
  EXPECT_TRUE(logs.contains("mmitest select time out"));
  EXPECT_EQ(0, logs.count("AT+NEXT [fd:" + std::to_string(fd) + "] <<<< at_rsp: OK"))
      << logs.dump();
}

TEST_F(ModemAtTest, TwoThreadsOnOneChannelEachGetTheirOwnAnswer) {
  sim.on("AT+A", modem_ok({"answer-a"}));
  sim.on("AT+B", modem_ok({"answer-b"}));
  int fd = open_channel(kSim1);
  std::string got[2];
  int results[2];
  auto run = [&](int i, const char* command) {
    for (int round = 0; round < 20; round++) {
      char answer[64];
      results[i] = modem_send_at(fd, command, answer, sizeof(answer), 0);
      got[i] = results[i] >= 0 ? answer : "failed";
      if (got[i] != (i == 0 ? "answer-a" : "answer-b")) return;
    }
  };
  std::thread a(run, 0, "AT+A");
  std::thread b(run, 1, "AT+B");
  a.join();
  b.join();
  EXPECT_EQ("answer-a", got[0]);
  EXPECT_EQ("answer-b", got[1]);
  EXPECT_EQ(40u, sim.commands(kSim1).size());
}

TEST_F(ModemAtTest, ReadLineSplitsPromptsAndDropsUnbrokenStreams) {
  int fd = open_channel(kCall);
  sim.send(kCall, "\r\nfirst\r\nsec");
  EXPECT_STREQ("first", at_read_line(fd));
  sim.send(kCall, "ond\n\n> ");
  EXPECT_STREQ("second", at_read_line(fd));
  EXPECT_STREQ("> ", at_read_line(fd));
  // 3000 bytes without a line end: the first 2047 are dropped.
  sim.send(kCall, std::string(3000, 'z') + "\r\nafter\r\n");
  const char* line = at_read_line(fd);
  ASSERT_NE(nullptr, line);
  EXPECT_EQ(std::string(3000 - 2047, 'z'), line);
  EXPECT_STREQ("after", at_read_line(fd));
  sim.close_channel(kCall);
  EXPECT_EQ(nullptr, at_read_line(fd));
}

TEST_F(ModemAtTest, DrainersOfUnopenedChannelsLogOnceAndRest) {
  // Channels 0 and 3 do not exist here.
  const int sleeps_before = op.clock().sleeps();
  test_tel_init();
  ASSERT_TRUE(logs.wait_for("read stty_lte0 length error", 2));
  ASSERT_EQ(2, logs.count("open readback channel"));
  EXPECT_EQ(2, logs.count("read stty_lte0 length error"));
  // Neither sleeps to retry: under a fake clock a retry loop would spin.
  EXPECT_EQ(sleeps_before, op.clock().sleeps());
}

TEST(AtTokenizer, Table) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;  // tokens until the cursor is none
  } cases[] = {
      {"2,1", {"2", "1"}},      {"\"abc\",5", {"abc", "5"}}, {"\"a,b\" ,7", {"a,b", "7"}},
      {"\"open", {"open", ""}}, {"\"x\"", {"x", ""}},        {"  ", {""}},
      {"1,", {"1", ""}},
  };
  for (const Case& c : cases) {
    std::vector<char> text(c.text, c.text + strlen(c.text) + 1);
    char* cursor = text.data();
    std::vector<std::string> got;
    while (cursor != nullptr && got.size() < 10) got.push_back(at_next_token(&cursor));
    EXPECT_EQ(c.tokens, got) << c.text;
    EXPECT_EQ(nullptr, at_next_token(&cursor));
  }
}

TEST(AtTokenizer, ANumberIsTheWholeTokenAndFitsAnInt) {
  struct Case {
    const char* token;
    int base, is_unsigned;
    int result, value;
  } cases[] = {
      {"0", 10, 0, 0, 0},
      {"-3", 10, 0, 0, -3},
      {"+7", 10, 0, 0, 7},
      {"12 ", 10, 0, 0, 12},
      {"2147483647", 10, 0, 0, 2147483647},
      {"-2147483648", 10, 0, 0, INT_MIN},
      {"2147483648", 10, 0, -1, 0},
      {"4294967296", 10, 0, -1, 0},
      {"99999999999999999999", 10, 0, -1, 0},
      {"0x1", 10, 0, -1, 0},
      {"1a", 10, 0, -1, 0},
      {"1 2", 10, 0, -1, 0},
      {"-", 10, 0, -1, 0},
      {"", 10, 0, -1, 0},
      {"ff", 16, 1, 0, 255},
      {"FFFFFFFF", 16, 1, 0, -1},
      {"100000000", 16, 1, -1, 0},
      {"-1", 16, 1, -1, 0},
      {"0xff", 16, 1, -1, 0},
  };
  for (const Case& c : cases) {
    std::vector<char> text(c.token, c.token + strlen(c.token) + 1);
    char* cursor = text.data();
    int value = 12345;
    EXPECT_EQ(c.result, at_next_int_base(&cursor, &value, c.base, c.is_unsigned)) << c.token;
    EXPECT_EQ(c.result == 0 ? c.value : 12345, value) << c.token;
  }
}

TEST(AtTokenizer, NumbersAfterTheColon) {
  char text[] = "+CREG: 2,1";
  char* cursor = text;
  int v = -9;
  ASSERT_EQ(0, at_skip_past_colon(&cursor));
  EXPECT_EQ(0, at_next_int(&cursor, &v));
  EXPECT_EQ(2, v);
  EXPECT_EQ(0, at_next_int(&cursor, &v));
  EXPECT_EQ(1, v);
  EXPECT_EQ(-1, at_next_int(&cursor, &v));

  char hex[] = "ff,x,-3";
  cursor = hex;
  EXPECT_EQ(0, at_next_int_base(&cursor, &v, 16, 1));
  EXPECT_EQ(255, v);
  EXPECT_EQ(-1, at_next_int(&cursor, &v));  // no digits
  EXPECT_EQ(0, at_next_int(&cursor, &v));
  EXPECT_EQ(-3, v);

  char none[] = "no colon\nnext: 4";
  cursor = none;
  EXPECT_EQ(0, at_skip_past_newline(&cursor));
  EXPECT_STREQ("next: 4", cursor);
  EXPECT_EQ(0, at_skip_past_colon(&cursor));
  EXPECT_EQ(-1, at_skip_past_colon(&cursor));
  EXPECT_EQ(nullptr, cursor);
  EXPECT_EQ(-1, at_skip_past_newline(&cursor));
  EXPECT_EQ(-1, at_next_int(&cursor, &v));
}

}  // namespace
