// Headset and FM tests: the switch node is a fixture file the test rewrites,
// the headset's input devices are fake evdev devices, the FM chip a fake
// driver, the loop commands go to the simulated modem and the audio
// commands to a recording pipe node.
#include <android/log.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/config.h"
#include "base/results.h"
#include "cases/audio_pipe.h"
#include "cases/case_handlers.h"
#include "cases/fm_case.h"
#include "cases/headset_case.h"
#include "cases/modem.h"
#include "cases/tests/screen_text.h"
#include "cases/tests/step_thread.h"
#include "cases/tests/ui_script.h"
#include "display/tests/frame_check.h"
#include "cases/tests/worker_first.h"
#include "platform/host/testing/fake_audio.h"
#include "platform/host/testing/fake_evdev.h"
#include "platform/host/testing/fake_fm.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "platform/host/testing/modem_sim.h"
#include "vendor/fm_driver.h"

namespace {

using Step = StepThread::Step;

// The route expected on the audio pipe when the event batch reports a microphone as well as the
// headphone.
const char kRoute4[] =
    "test_out_stream_route=4;test_in_stream_route=0x80000010;dsploop_type=1;dsp_loop=1;";
// The route expected when only the headphone switch was reported, as in the removal test, which
// never sends the microphone switch.
const char kRoute8[] =
    "test_out_stream_route=8;test_in_stream_route=0x80000004;dsploop_type=1;dsp_loop=1;";

using frametest::kGreen;
using frametest::kRed;
using frametest::kWhite;

// The switch node: the fixture file, with its reads counted.
class SwitchNode : public hosttest::FakeNode {
 public:
  // Counts before reading, so a read that fails or returns nothing is counted too. The counter is
  // atomic because the case's worker reads while the script thread asks for the count.
  ssize_t read(int fd, void* buf, size_t count) override {
    reads_++;
    return ::read(fd, buf, count);
  }
  int reads() const { return reads_; }

 private:
  std::atomic<int> reads_{0};
};

// Drops what is below a millisecond: 2 s and 345678901 ns give 2345. The cast comes before the
// multiplication, so the product is 64 bits wide even where tv_sec is narrower.
int64_t ms_of(const struct timespec& t) { return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000; }

// Common ground of the headset and FM tests. Members are built in the order they are declared, and
// the modem simulator takes the address of the operator's clock, so op has to stay above sim. No
// switch node is set up here: a test chooses by calling plug() or by naming a detect device in the
// config.
class HeadsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    results_reset();
    config_reset();
    pcba_phone = MODE_PHONE;
    // A worker's pushed key wakes the wait at once; a missing one gives up
    // after 200 empty waits.
    op.clock().set_real_wait_ms(50);
    char path[64];
    modem_channel_path(path, sizeof(path), 1);
    sim1 = path;
    // The simulated channel gets the same path that the open below uses, so the descriptor in
    // sim_fd leads to the simulator and its recorded commands can be looked up by sim1.
    ASSERT_EQ(0, sim.add_channel(sim1));
    // One rule with a wildcard answers the loop commands, whose arguments change with the
    // headset's state.
    sim.on("AT+VMVLOOP=*", hosttest::modem_ok());
    // sim_fd is not a member of this fixture and outlives the test, which is why TearDown closes
    // it and sets it back to -1.
    sim_fd[0] = kdev_open(sim1.c_str(), O_RDWR);
    ASSERT_GE(sim_fd[0], 0);
    pipe = hosttest::FakeAudioPipe::install(kernel, AUDIO_PIPE);
  }
  void TearDown() override {
    // Done while the descriptor is still open: once it is closed, the same number can be given to
    // another file.
    at_channel_forget(sim_fd[0]);
    kdev_close(sim_fd[0]);
    sim_fd[0] = -1;
  }
  // The switch node's state.
  void plug(const char* state) {
    // The counted node is added on the first call only; later calls just rewrite the file's
    // contents. switch_node is null until then, so a test that uses it directly must have called
    // plug() first.
    if (!switch_node) {
      switch_node = std::make_shared<SwitchNode>();
      kernel.add(HEADSET_SWITCH, switch_node);
    }
    root.write(HEADSET_SWITCH, state);
  }
  // Takes the kernel as a parameter because some tests build a new one for each round of a loop.
  // The number n decides the path and with it the place in the scan for a name, so devices should
  // be numbered from 0 without gaps.
  std::shared_ptr<hosttest::FakeEvdev> device(hosttest::FakeKernel& k, int n,
                                              const std::string& name) {
    auto dev = std::make_shared<hosttest::FakeEvdev>();
    k.add("/dev/input/event" + std::to_string(n), dev);
    dev->set_name(name);
    return dev;
  }
  std::shared_ptr<hosttest::FakeEvdev> device(int n, const std::string& name) {
    return device(kernel, n, name);
  }
  // Builds a condition for a script step. The text is captured by value, since the step runs after
  // the caller's temporary string is gone. A count above 1 waits for a repeated text: "Release!"
  // is drawn at the start and again after a key is let go, so only a count of 2 proves the second
  // drawing.
  std::function<bool()> shown(const std::string& t, int times = 1) {
    return [this, t, times] { return text.count(t) >= times; };
  }
  // The type of the second argument picks the overload: a plain 2 is an int and means a count, a
  // uint32_t is a colour.
  std::function<bool()> shown(const std::string& t, uint32_t rgb) {
    return [this, t, rgb] { return text.has(t, rgb); };
  }
  // Sends the key together with the sync report that closes its batch, as a real input device
  // does.
  static void key(hosttest::FakeEvdev& dev, int code, int value) {
    dev.send(EV_KEY, code, value);
    dev.send(EV_SYN, SYN_REPORT, 0);
  }

  hosttest::FixtureRoot root;
  MemoryScreen screen;
  OperatorScript op;
  ScreenText text;
  hosttest::LogCapture log;
  std::shared_ptr<SwitchNode> switch_node;
  hosttest::FakeKernel kernel;
  hosttest::ModemSimulator sim{&op.clock()};
  std::shared_ptr<hosttest::FakeAudioPipe> pipe;
  std::string sim1;
};

// ---- headset, switch node ----

// The screen with the headset out: only the red message, PASS hidden (not
// left green from before), FAIL live.
bool headset_out_shown(const frametest::frame& f) {
  // Answers with a bool instead of recording failures, because it is tried on frames that may not
  // be finished yet. The full check of a captured frame is left to expect_headset_out.
  return frametest::row_reads(f, 2, {{0, "Headset Uninsert!", kRed}}) &&
         frametest::button_shows(f, frametest::kPassButton, frametest::kHidden);
}

// Checks more than the predicate above: the rows below the message must be empty, so nothing of
// the inserted screen is left, and the operator can still fail the case.
void expect_headset_out(const frametest::frame& f) {
  EXPECT_TRUE(frametest::row_reads(f, 2, {{0, "Headset Uninsert!", kRed}}));
  EXPECT_TRUE(frametest::rows_blank(f, 3, 30));
  EXPECT_TRUE(frametest::button_shows(f, frametest::kPassButton, frametest::kHidden));
  EXPECT_TRUE(frametest::button_shows(f, frametest::kNextButton, frametest::kHidden));
  EXPECT_TRUE(frametest::button_shows(f, frametest::kFailButton, frametest::kShown, kRed));
}

// Goes from headset out to passed without an operator key. Each step waits for the text its
// predecessor caused, so the events cannot overtake the worker. Media down, media up and end down
// are the three key changes, and the third one ends the case.
TEST_F(HeadsetTest, NodeVariantPassesAfterThreeKeyChanges) {
  plug("0");
  auto keys = device(0, HEADSET_KEY_DEVICE);
  StepThread world({
      {shown("Headset Uninsert!", ScreenText::kRed), [&] { plug("1"); }},
      {shown("Release!"), [&] { key(*keys, KEY_MEDIA, 1); }},
      {shown("Pressed!"), [&] { key(*keys, KEY_MEDIA, 0); }},
      {shown("Release!", 2), [&] { key(*keys, KEY_END, 1); }},
  });
  EXPECT_EQ(1, test_headset_start()) << text.dump();
  world.join();
  // All four steps must have met their condition in time; the thread is joined first so that the
  // number is final.
  EXPECT_EQ(4, world.in_time());
  // The stored result has to agree with the returned one. In these tests 1 is a pass and 2 a fail.
  EXPECT_EQ(1, phone_results[13].result);
  for (const char* t : {"Headset Inserted!", "Mic on Headset", "Please Test the HD&Speaker Loop...",
                        "Key State on Headset:"}) {
    EXPECT_TRUE(text.has(t, ScreenText::kWhite)) << t;
  }
  // The line of zeros belongs to the headset being out at the start. Plugging in state 1 then
  // switches the loop on with 1,2,8,2,3,0, and the end of the case repeats the same arguments with
  // a leading 0 to switch it off.
  std::vector<std::string> expected = {"AT+VMVLOOP=0,0,0,0,0,0", "AT+VMVLOOP=1,2,8,2,3,0",
                                       "AT+VMVLOOP=4,,,,,,4,4", "AT+VMVLOOP=0,2,8,2,3,0"};
  EXPECT_EQ(expected, sim.commands(sim1));
  EXPECT_EQ(0, kernel.open_node_count()) << "node and device closed";
  // The red "Headset Uninsert!" was replaced, not drawn over.
  frametest::frame f = screen.last_frame();
  EXPECT_TRUE(frametest::row_reads(f, 2, {{0, "Headset Inserted!", kWhite}}));
  EXPECT_TRUE(frametest::row_reads(f, 3, {{0, "Mic on Headset", kWhite}}));
  EXPECT_TRUE(frametest::row_reads(f, 4, {{0, "Please Test the HD&Speaker Loop...", kWhite}}));
  // The label is 21 characters long, so the key state starts at column 21. It still reads
  // "Pressed!" because the last change was a key going down.
  EXPECT_TRUE(
      frametest::row_reads(f, 5, {{0, "Key State on Headset:", kWhite}, {21, "Pressed!", kWhite}}));
  EXPECT_TRUE(frametest::rows_blank(f, 6, 30));
  EXPECT_TRUE(frametest::button_shows(f, frametest::kPassButton, frametest::kShown, kGreen));
  EXPECT_TRUE(frametest::button_shows(f, frametest::kFailButton, frametest::kShown, kRed));
}

// State 2 is a headset without a microphone. The third change is the same media key again, so the
// case counts changes and does not ask for different keys.
TEST_F(HeadsetTest, NodeVariantHeadsetWithoutMicAndAlreadyIn) {
  plug("2");
  auto keys = device(0, HEADSET_KEY_DEVICE);
  // PASS was hidden before the worker started, so the headset that is
  // already in shows it.
  StepThread world({
      {shown("Release!"), [&] { key(*keys, KEY_MEDIA, 1); }},
      {shown("Pressed!"), [&] { key(*keys, KEY_MEDIA, 0); }},
      {shown("Release!", 2), [&] { key(*keys, KEY_MEDIA, 1); }},
  });
  EXPECT_EQ(1, test_headset_start()) << text.dump();
  EXPECT_TRUE(text.has("No Mic on Headset"));
  // No line of zeros comes first here, since the headset was never out. Compared with state 1, the
  // second argument is 4 instead of 2, both when the loop starts and when it stops.
  std::vector<std::string> expected = {"AT+VMVLOOP=1,4,8,2,3,0", "AT+VMVLOOP=4,,,,,,4,1",
                                       "AT+VMVLOOP=0,4,8,2,3,0"};
  EXPECT_EQ(expected, sim.commands(sim1));
}

TEST_F(HeadsetTest, UnpluggingHidesPass) {
  plug("1");
  auto keys = device(0, HEADSET_KEY_DEVICE);
  StepThread world({{shown("Release!"), [&] { plug("0"); }}});
  // The pass key comes while the headset is out and is ignored.
  frametest::frame out;
  // The condition takes the picture of the screen before it lets the key go, so the frame checked
  // at the end is one from before the pass key.
  op.press_when(KEY_VOLUMEDOWN, [&] {
    out = screen.frame_when(headset_out_shown);
    return true;
  });
  // The fail key is what ends the case. Had the pass key been accepted, the result would be 1 and
  // not 2.
  op.press(KEY_POWER);
  EXPECT_EQ(2, test_headset_start()) << text.dump();
  EXPECT_EQ(2, phone_results[13].result);
  // Entries 0 and 1 come from the headset being in at the start, so entry 2 is the first command
  // after unplugging. at() throws if there are fewer than three.
  EXPECT_EQ("AT+VMVLOOP=0,0,0,0,0,0", sim.commands(sim1).at(2));
  expect_headset_out(out);
}

// The struct describes a genuine media key press, but only its first 8 bytes are sent, which is
// less than one input_event. The reader has to drop it rather than show a key.
TEST_F(HeadsetTest, NodeVariantShortEventsAreNotKeys) {
  plug("1");
  auto keys = device(0, HEADSET_KEY_DEVICE);
  struct input_event ev = {};
  ev.type = EV_KEY;
  ev.code = KEY_MEDIA;
  ev.value = 1;
  StepThread world({{shown("Release!"), [&] { keys->send_bytes(&ev, 8); }}});
  // The operator fails the case only after the log shows that the short read was handled; an
  // earlier key could end the test before the event was looked at.
  op.press_when(KEY_POWER, [&] { return log.contains("read event too small 8"); });
  EXPECT_EQ(2, test_headset_start()) << log.dump();
  EXPECT_FALSE(text.has("Pressed!"));
}

// The device that is present has another name, so the scan has something to compare and reject. No
// operator key is scripted: the worker has to end the case itself.
TEST_F(HeadsetTest, NodeVariantWithoutItsKeyDeviceFailsInRed) {
  plug("1");
  auto other = device(0, "other");
  EXPECT_EQ(2, test_headset_start());
  EXPECT_TRUE(text.has(HEADSET_KEY_DEVICE, ScreenText::kRed));
  EXPECT_EQ(2, phone_results[13].result);
}

// ---- headset, input events ----

class HeadsetEventTest : public HeadsetTest {
 protected:
  void SetUp() override {
    // Has to run first, because it resets the config and would wipe the names set below.
    HeadsetTest::SetUp();
    // With these names set, the headset's state comes from switch events instead of the node, and
    // the loop is driven through the audio pipe.
    strcpy(g_case_config.hde_dev_name, "jack-detect");
    strcpy(g_case_config.hdk_dev_name, "jack-keys");
  }
};

// Switch events take effect together at the sync report. Both rounds hold the batch open after the
// switches, look at the screen, and only then send the sync.
TEST_F(HeadsetEventTest, BatchesEndAtSync) {
  struct Case {
    bool mic;
    const char* route;
    const char* mic_line;
    uint32_t mic_colour;
  } cases[] = {{true, kRoute4, "Mic on Headset", ScreenText::kWhite},
               {false, kRoute8, "No Mic on Headset", ScreenText::kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mic_line);
    // Root, kernel and pipe are new in each round, so devices and recorded commands of the round
    // before cannot leak in. The text, log and results belong to the fixture and are cleared by
    // hand.
    hosttest::FixtureRoot board;
    hosttest::FakeKernel k;
    auto p = hosttest::FakeAudioPipe::install(k, AUDIO_PIPE);
    auto detect = device(k, 0, "jack-detect");
    auto keys = device(k, 1, "jack-keys");
    text.clear();
    log.clear();
    results_reset();
    // Starts as true so that the check below also fails if the step that looks at the screen never
    // ran.
    bool early = true;
    StepThread world({
        {shown("Please Reinsert the Headset!", ScreenText::kRed),
         [&] {
           // No sync follows in this step. The next one waits for the log line that shows the
           // switch was read, so an inserted headset on the screen by then would mean the batch
           // was not awaited.
           detect->send(EV_SW, SW_HEADPHONE_INSERT, 1);
           if (c.mic) detect->send(EV_SW, SW_MICROPHONE_INSERT, 1);
         }},
        {[&] { return log.contains("headset_status= 1"); },
         [&] {
           early = text.has("Headset Inserted!");
           detect->send(EV_SYN, SYN_REPORT, 0);
         }},
        {shown("Headset Inserted!"), [&] { key(*keys, KEY_MEDIA, 1); }},
        {shown("Pressed!"), [&] { key(*keys, KEY_MEDIA, 0); }},
        {[&] { return log.count("headset_key= 0") > 0; }, [&] { key(*keys, KEY_VOLUMEDOWN, 1); }},
    });
    EXPECT_EQ(1, test_headset_start()) << text.dump();
    world.join();
    EXPECT_EQ(5, world.in_time());
    EXPECT_FALSE(early) << "nothing is shown before the batch ends";
    EXPECT_TRUE(text.has(c.mic_line, c.mic_colour));
    // With a microphone "Release!" is drawn on insertion and again when the key is let go, which
    // makes 2. Without one only the second drawing happens.
    EXPECT_EQ(c.mic ? 2 : 1, text.count("Release!")) << "the key row comes with the mic";
    EXPECT_EQ(std::vector<std::string>({c.route, "dsp_loop=0;"}), p->commands());
    EXPECT_EQ(1, phone_results[13].result);
    EXPECT_EQ(0, k.open_node_count());
  }
}

// Nothing is sent from the key device, but it has to exist, as a missing one fails the case at
// once.
TEST_F(HeadsetEventTest, RemovalHidesPassAndStopsTheLoop) {
  auto detect = device(0, "jack-detect");
  auto keys = device(1, "jack-keys");
  StepThread world({
      {shown("Please Reinsert the Headset!"),
       [&] {
         detect->send(EV_SW, SW_HEADPHONE_INSERT, 1);
         detect->send(EV_SYN, SYN_REPORT, 0);
       }},
      {shown("Headset Inserted!"),
       [&] {
         detect->send(EV_SW, SW_HEADPHONE_INSERT, 0);
         detect->send(EV_SYN, SYN_REPORT, 0);
       }},
  });
  frametest::frame out;
  op.press_when(KEY_VOLUMEDOWN, [&] {
    out = screen.frame_when(headset_out_shown);
    return true;
  });
  op.press(KEY_POWER);
  EXPECT_EQ(2, test_headset_start()) << text.dump();
  // Removal writes the stop without a semicolon and the end of the case writes it with one, so the
  // list shows that both happened and in which order.
  EXPECT_EQ(std::vector<std::string>({kRoute8, "dsp_loop=0", "dsp_loop=0;"}), pipe->commands());
  expect_headset_out(out);
}

// In the second round the red text is expected to be vlmrphone-Jack, although the config asks for
// jack-detect: the screen does not repeat the configured name.
TEST_F(HeadsetEventTest, MissingDeviceFailsAtOnceWithItsName) {
  struct Case {
    bool detect, keys;
    const char* shown;
  } cases[] = {{true, false, HEADSET_KEY_DEVICE}, {false, true, "vlmrphone-Jack"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    hosttest::FixtureRoot board;
    hosttest::FakeKernel k;
    if (c.detect) device(k, 0, "jack-detect");
    // Also number 0, since the scan ends at the first missing number and would not reach a lone
    // device at 1.
    if (c.keys) device(k, 0, "jack-keys");
    text.clear();
    results_reset();
    // No operator key: the worker's fail key ends the wait long before the
    // script would give up.
    int waits = op.clock().timed_out_waits();
    EXPECT_EQ(2, test_headset_start());
    EXPECT_TRUE(text.has(c.shown, ScreenText::kRed)) << text.dump();
    // The clock's counter runs on through both rounds, so only the difference counts. The script
    // gives up after 200 empty waits; fewer than 100 means that the worker ended the case.
    EXPECT_LT(op.clock().timed_out_waits() - waits, 100);
  }
}

// ---- FM ----

// The FM verdict screen: the headset line, the station, the strength and
// the verdict, nothing else; PASS live.
void expect_fm_verdict(const frametest::frame& f, const std::string& freq,
                       const std::string& strength, bool pass) {
  // Only the last two lines change colour with the verdict. The measured values above them stay
  // green, and PASS is live even after a failed verdict.
  const uint32_t verdict = pass ? kGreen : kRed;
  EXPECT_TRUE(frametest::row_reads(f, 2, {{0, "Headset Inserted!", kGreen}}));
  EXPECT_TRUE(frametest::row_reads(f, 3, {{0, freq, kGreen}}));
  EXPECT_TRUE(frametest::row_reads(f, 4, {{0, strength, kGreen}}));
  EXPECT_TRUE(frametest::row_reads(
      f, 5, {{0, pass ? "Signal Intensity>=-105(dBm)" : "Signal Intensity<-105(dBm)", verdict}}));
  EXPECT_TRUE(frametest::row_reads(
      f, 6, {{0, pass ? "FM Testing Success!" : "FM Testing Failed!", verdict}}));
  EXPECT_TRUE(frametest::rows_blank(f, 7, 30));
  EXPECT_TRUE(frametest::button_shows(f, frametest::kPassButton, frametest::kShown, kGreen));
  EXPECT_TRUE(frametest::button_shows(f, frametest::kNextButton, frametest::kHidden));
  EXPECT_TRUE(frametest::button_shows(f, frametest::kFailButton, frametest::kShown, kRed));
}

// Adds the fake FM driver to the headset fixture. The headset's state is left to each test,
// because the FM case starts the radio only once a headset is in.
class FmTest : public HeadsetTest {
 protected:
  void SetUp() override {
    HeadsetTest::SetUp();
    fm = hosttest::FakeFm::install(kernel);
  }
  std::shared_ptr<hosttest::FakeFm> fm;
};

// Takes ints so that hex and decimal literals can be listed without casts. Each one is narrowed to
// a byte, so values must lie between 0 and 255.
std::vector<uint8_t> bytes(std::initializer_list<int> b) {
  return std::vector<uint8_t>(b.begin(), b.end());
}

// Fixes the layout of the records the driver receives. Frequencies are in tenths of a MHz, low
// byte first: 0x6B, 0x03 is 0x036B, or 875, which is 87.5 MHz. The seek record carries its start
// frequency in the last two bytes, the others in bytes 4 and 5.
TEST_F(FmTest, FiveRecordsByteForByte) {
  plug("1");
  fm->set_station(1017, 650);
  EXPECT_EQ(1, test_fm_start()) << text.dump();
  std::vector<hosttest::FakeFm::Request> r = fm->requests();
  // Must stop the test on a mismatch, as the loop below indexes five entries.
  ASSERT_EQ(5u, r.size());
  const struct {
    unsigned long request;
    std::vector<uint8_t> record;
  } expected[] = {
      {FM_IOCTL_POWER_UP, bytes({0, 1, 1, 0, 0x6B, 0x03, 0, 0})},  // 875
      {FM_IOCTL_SEEK, bytes({0, 1, 1, 0, 1, 4, 0x6B, 0x03})},
      {FM_IOCTL_TUNE, bytes({0, 1, 1, 0, 0xF9, 0x03, 0, 0})},  // 1017
      {FM_IOCTL_GET_RSSI, bytes({0, 1, 1, 0, 0xF9, 0x03, 0, 0})},
      {FM_IOCTL_POWER_DOWN, bytes({0, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (size_t i = 0; i < 5; i++) {
    EXPECT_EQ(expected[i].request, r[i].request) << i;
    EXPECT_EQ(expected[i].record, r[i].record) << i;
  }
  EXPECT_EQ(0, fm->open_count());
  EXPECT_EQ(1, phone_results[18].result);
}

// Strength is given in tenths of a dBm without its sign. 1050 becomes -105 and still passes, 1060
// becomes -106 and fails. A strength of 5 is cut to 0, and 0 fails although it is above -105; a
// failed read also shows 0 and ends the same way.
TEST_F(FmTest, VerdictOfTheSignalStrength) {
  struct Case {
    int frequency;
    int strength;
    bool read_fails;
    int result;
    const char* freq_text;
    const char* strength_text;
  } cases[] = {
      {1017, 650, false, 1, "Searching Freq:101.7MHz", "Signal Intensity:-65(dBm)"},
      {1017, 1050, false, 1, "Searching Freq:101.7MHz", "Signal Intensity:-105(dBm)"},
      {875, 1060, false, 2, "Searching Freq:87.5MHz", "Signal Intensity:-106(dBm)"},
      {1017, 5, false, 2, "Searching Freq:101.7MHz", "Signal Intensity:0(dBm)"},
      {1017, 650, true, 2, "Searching Freq:101.7MHz", "Signal Intensity:0(dBm)"},
  };
  plug("1");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frequency) + "/" + std::to_string(c.strength));
    text.clear();
    results_reset();
    fm->set_station(c.frequency, c.strength);
    // An error of 0 means no fault, so each round states its own setting and does not inherit the
    // one before.
    fm->fail(FM_IOCTL_GET_RSSI, c.read_fails ? EIO : 0);
    EXPECT_EQ(c.result, test_fm_start());
    uint32_t colour = c.result == 1 ? ScreenText::kGreen : ScreenText::kRed;
    EXPECT_TRUE(text.has(c.freq_text, ScreenText::kGreen)) << text.dump();
    EXPECT_TRUE(text.has(c.strength_text, ScreenText::kGreen));
    EXPECT_TRUE(text.has(
        c.result == 1 ? "Signal Intensity>=-105(dBm)" : "Signal Intensity<-105(dBm)", colour));
    EXPECT_TRUE(text.has(c.result == 1 ? "FM Testing Success!" : "FM Testing Failed!", colour));
    EXPECT_EQ(c.result, phone_results[18].result);
    expect_fm_verdict(screen.last_frame(), c.freq_text, c.strength_text, c.result == 1);
  }
}

TEST_F(FmTest, FailedSeekPowersDownAndCloses) {
  plug("1");
  fm->fail(FM_IOCTL_SEEK, ETIMEDOUT);
  EXPECT_EQ(2, test_fm_start());
  std::vector<hosttest::FakeFm::Request> r = fm->requests();
  // Power up, the failing seek and power down: after the timeout neither a tune nor a strength
  // request may follow.
  ASSERT_EQ(3u, r.size());
  EXPECT_EQ(FM_IOCTL_POWER_DOWN, r[2].request);
  EXPECT_EQ(0, fm->open_count());
  EXPECT_TRUE(text.has("Seeking Timeout!", ScreenText::kRed));
  EXPECT_TRUE(text.has("FM Testing Failed!", ScreenText::kRed));
}

TEST_F(FmTest, FastFailureBeforeTheWaitIsKept) {
  // Not gated: the worker is to fail before the handler waits.
  root.write(HEADSET_SWITCH, "1");
  fm->fail(FM_IOCTL_POWER_UP, EIO);
  WorkerFirst first(500);
  EXPECT_EQ(2, test_fm_start());
  // Confirms that the intended order took place; without it the result would say nothing about a
  // failure that comes before the wait.
  EXPECT_TRUE(first.held());
  // A power up that failed is not followed by a power down, but the device still has to be closed.
  EXPECT_EQ(1u, fm->requests().size());
  EXPECT_EQ(0, fm->open_count());
  EXPECT_TRUE(log.contains("fm_start: mmitest open /dev/fm failed"));
}

// No sync report is sent: unlike the headset case, the FM case acts on the switch event itself. No
// station is set either, so the values on the final screen are the fake driver's defaults.
TEST_F(FmTest, WaitsForTheHeadsetEvent) {
  strcpy(g_case_config.hde_dev_name, "jack-detect");
  auto detect = device(0, "jack-detect");
  StepThread world({{shown("Please Reinsert the Headset!", ScreenText::kRed),
                     [&] { detect->send(EV_SW, SW_HEADPHONE_INSERT, 1); }}});
  EXPECT_EQ(1, test_fm_start()) << text.dump();
  EXPECT_EQ(5u, fm->requests().size());
  // "Headset Inserted!" replaced the longer "Please Reinsert the Headset!".
  expect_fm_verdict(screen.last_frame(), "Searching Freq:101.7MHz", "Signal Intensity:-65(dBm)",
                    true);
}

TEST_F(FmTest, HeadsetOutIsShownAtOnceAndTheNodeIsReadEveryTenthOfASecond) {
  plug("0");
  fm->set_station(1017, 650);
  int64_t start_ms = 0;
  int start_reads = 0;
  int64_t elapsed_ms = 0;
  int reads = 0;
  int out_lines = 0;
  frametest::frame out;
  StepThread world({
      // Shown by the worker's own flip, before the operator's wait draws.
      {[&] {
         // The returned frame is tested again, so the step goes on only with a frame that really
         // matches.
         out = screen.frame_when(headset_out_shown);
         return headset_out_shown(out);
       },
       [&] {
         start_ms = ms_of(op.clock().now());
         start_reads = switch_node->reads();
       }},
      {[&] { return ms_of(op.clock().now()) - start_ms >= 3000; },
       [&] {
         // The worker reads on while this thread looks: the time is taken
         // before the first count and after the last, so that the reads
         // counted never outrun the time they are held against.
         reads = switch_node->reads() - start_reads;
         elapsed_ms = ms_of(op.clock().now()) - start_ms;
         // Taken before the headset goes in, so the number covers only the time it was out.
         out_lines = log.count("mmitest headset out");
         plug("1");
       }},
  });
  EXPECT_EQ(1, test_fm_start()) << text.dump();
  world.join();
  EXPECT_EQ(2, world.in_time());
  expect_headset_out(out);
  EXPECT_GE(reads, 5) << "the node is still read while the headset is out";
  // The extra 1 allows for a read right at the start of the span: 3050 ms permit 30 + 1 reads.
  EXPECT_LE(reads, elapsed_ms / 100 + 1) << reads << " reads in " << elapsed_ms << " ms";
  EXPECT_EQ(1, out_lines) << "one line for the change, not one a read";
  EXPECT_EQ(1, log.count("mmitest headset out"));
  expect_fm_verdict(screen.last_frame(), "Searching Freq:101.7MHz", "Signal Intensity:-65(dBm)",
                    true);
}

// Neither plug() nor a detect device is used, so no insertion can ever be seen. The pass key is
// ignored while the prompt is up, the fail key ends the case, and the FM chip receives no request.
TEST_F(FmTest, WithoutNodeOrDetectDeviceOnlyTheOperatorEndsIt) {
  op.press_when(KEY_VOLUMEDOWN, shown("Please Reinsert the Headset!"));
  op.press(KEY_POWER);
  EXPECT_EQ(2, test_fm_start());
  EXPECT_TRUE(fm->requests().empty());
  EXPECT_TRUE(log.contains("mmitest get headset jack event  failed"));
}

TEST_F(FmTest, MissingDetectDeviceFailsInRed) {
  strcpy(g_case_config.hde_dev_name, "jack-detect");
  // An unrelated device at number 0 makes the scan compare a name before it runs out of devices.
  auto other = device(0, "other");
  EXPECT_EQ(2, test_fm_start());
  EXPECT_TRUE(text.has("vlmrphone-Jack", ScreenText::kRed));
  EXPECT_TRUE(log.contains("fm_start: mmitest headset check failed"));
}

// Command 1 opens the switch node, 2 reads its state and 0 closes it. The open node is kept
// between calls, so the order of the steps matters: a second open, a second close and a read after
// closing all give -1. An unknown command is logged but returns 0.
TEST_F(FmTest, CheckHeadsetCommands) {
  struct Step {
    int command;
    int result;
    int state;  // for command 2
  };
  struct Case {
    const char* name;
    const char* node;  // contents, or nullptr: no node
    std::vector<Step> steps;
  } cases[] = {
      {"no node", nullptr, {{1, -1, 0}, {2, -1, 0}, {0, -1, 0}}},
      {"with mic", "1\n", {{1, 0, 0}, {1, -1, 0}, {2, 0, 1}, {0, 0, 0}, {0, -1, 0}, {2, -1, 0}}},
      {"out", "0", {{1, 0, 0}, {2, 0, 0}, {0, 0, 0}}},
      {"unknown command", "1", {{7, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::FixtureRoot board;
    if (c.node != nullptr) board.write(HEADSET_SWITCH, c.node);
    for (const Step& s : c.steps) {
      // A value that no step expects, so a successful read that left the state untouched would be
      // noticed.
      int state = -5;
      EXPECT_EQ(s.result, fm_check_headset(s.command, &state)) << s.command;
      if (s.command == 2 && s.result == 0) {
        EXPECT_EQ(s.state, state);
      }
    }
  }
  EXPECT_TRUE(log.contains("fm_check_headset: In error command: 7"));
  EXPECT_TRUE(log.contains("fm_check_headset: headset device already open !"));
  EXPECT_TRUE(log.contains("fm_check_headset: headset device already close !"));
}

}  // namespace
