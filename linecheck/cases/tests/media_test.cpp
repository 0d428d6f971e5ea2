// Camera and flash tests against fake camera libraries and the recording
// command runner; the audio pipe against a FIFO reader and a fault node;
// loopback and receiver tests against the simulated modem and the pipe.
#include <android/log.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/results.h"
#include "cases/audio_cases.h"
#include "cases/audio_pipe.h"
#include "cases/camera_cases.h"
#include "cases/case_handlers.h"
#include "cases/modem.h"
#include "cases/tests/screen_text.h"
#include "cases/tests/ui_script.h"
#include "platform/host/standins.h"
#include "platform/host/testing/fake_audio.h"
#include "platform/host/testing/fake_commands.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"
#include "platform/host/testing/modem_sim.h"

namespace {

// The controls of a fake camera library, on the handle the handler loads
// too (one library file is loaded once, whatever path names it).
class CameraControls {
 public:
  explicit CameraControls(const char* lib) : handle_(dlopen(lib, RTLD_NOW)) {
    EXPECT_NE(nullptr, handle_) << dlerror();
    reset();
  }
  ~CameraControls() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  std::string calls() const {
    auto fn = reinterpret_cast<const char* (*)(void)>(dlsym(handle_, "fake_camera_calls"));
    return fn != nullptr ? fn() : "";
  }
  void reset() const {
    auto fn = reinterpret_cast<void (*)(void)>(dlsym(handle_, "fake_camera_reset"));
    if (fn != nullptr) fn();
  }

 private:
  void* handle_;
};

void set_platform(const hosttest::FixtureRoot& root, const std::string& platform) {
  root.write(HOST_PROPERTY_FILE, "ro.board.platform=" + platform + "\n");
}

// Installs `lib` as the board's camera library of platform "sim".
void install_camera(const hosttest::FixtureRoot& root, const char* lib) {
  set_platform(root, "sim");
  root.mkdirs(CAMERA_LIB_DIR);
  ASSERT_EQ(0, symlink(lib, root.path(CAMERA_LIB_DIR "camera.sim.so").c_str()));
}

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    results_reset();
    config_reset();
    pcba_phone = MODE_PHONE;
  }
  // Key waits of ui_handle_button so far.
  int key_waits() const { return log.count("mmitest waite key"); }

  hosttest::FixtureRoot root;
  MemoryScreen screen;
  OperatorScript op;
  ScreenText text;
  hosttest::LogCapture log;
};

// ---- cameras ----

TEST_F(MediaTest, CameraOutcomes) {
  enum Lib { NONE, FULL, NO_INIT, INIT_FAILS };
  struct Case {
    const char* name;
    int (*handler)(void);
    int case_id;
    Lib lib;
    int key;  // -1: no key wait expected
    int result;
    const char* calls;
  } cases[] = {
      {"back, no library", test_bcamera_start, 7, NONE, -1, 2, ""},
      {"front, no library", test_fcamera_start, 6, NONE, -1, 2, ""},
      {"front aux, no library", test_facamera_start, 49, NONE, -1, 2, ""},
      {"back aux, no library", test_acamera_start, 50, NONE, -1, 2, ""},
      {"back, no init", test_bcamera_start, 7, NO_INIT, -1, 2, ""},
      {"front, no init", test_fcamera_start, 6, NO_INIT, -1, 2, ""},
      {"front aux, no init", test_facamera_start, 49, NO_INIT, KEY_VOLUMEDOWN, 1, "deinit"},
      {"back aux, no init", test_acamera_start, 50, NO_INIT, -1, 2, ""},
      {"back, init fails", test_bcamera_start, 7, INIT_FAILS, KEY_VOLUMEDOWN, 1,
       "init(0) deinit close"},
      {"front, init fails", test_fcamera_start, 6, INIT_FAILS, KEY_VOLUMEDOWN, 1,
       "init(1) deinit close"},
      {"front aux, init fails", test_facamera_start, 49, INIT_FAILS, -1, 2, "init(3)"},
      {"back aux, init fails", test_acamera_start, 50, INIT_FAILS, KEY_VOLUMEDOWN, 1,
       "init(2) deinit"},
      {"back, pass", test_bcamera_start, 7, FULL, KEY_VOLUMEDOWN, 1, "init(0) deinit close"},
      {"front, fail", test_fcamera_start, 6, FULL, KEY_POWER, 2, "init(1) deinit close"},
      {"front aux, pass", test_facamera_start, 49, FULL, KEY_VOLUMEDOWN, 1, "init(3) deinit"},
      {"back aux, fail", test_acamera_start, 50, FULL, KEY_VIRTUAL_FAIL, 2, "init(2) deinit"},
      {"back, back key", test_bcamera_start, 7, FULL, KEY_BACK, 0, "init(0) deinit close"},
      {"front, volume up", test_fcamera_start, 6, FULL, KEY_VOLUMEUP, 5, "init(1) deinit close"},
      {"front aux, back key", test_facamera_start, 49, FULL, KEY_BACK, 0, "init(3) deinit"},
      {"back aux, back key", test_acamera_start, 50, FULL, KEY_BACK, 0, "init(2) deinit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::FixtureRoot board;
    results_reset();
    log.clear();
    const char* lib = c.lib == FULL         ? FAKE_CAMERA
                      : c.lib == NO_INIT    ? FAKE_CAMERA_NO_INIT
                      : c.lib == INIT_FAILS ? FAKE_CAMERA_INIT_FAILS
                                            : nullptr;
    if (lib != nullptr) {
      install_camera(board, lib);
    } else {
      set_platform(board, "sim");
    }
    CameraControls controls(lib != nullptr ? lib : FAKE_CAMERA);
    if (c.key >= 0) op.press(c.key);

    EXPECT_EQ(c.result, c.handler()) << log.dump();
    EXPECT_EQ(c.key >= 0 ? 1 : 0, key_waits());
    EXPECT_EQ(c.result == 0 || c.result == 5 ? 0 : c.result, phone_results[c.case_id].result);
    EXPECT_EQ(0, phone_results[8].result) << "the flash case is not configured";
    if (lib != nullptr) {
      EXPECT_EQ(c.calls, controls.calls());
    } else {
      EXPECT_EQ(1, log.count(ANDROID_LOG_ERROR, "fail dlopen[2]")) << log.dump();
    }
  }
}

TEST_F(MediaTest, CameraPreviewIsDrawnThroughTheGraphicsCore) {
  install_camera(root, FAKE_CAMERA);
  CameraControls controls(FAKE_CAMERA);
  op.press(KEY_VOLUMEDOWN);
  EXPECT_EQ(1, test_facamera_start());
  // The front aux camera's yellow square shows in the middle of the
  // frames while the test waits.
  std::vector<uint32_t> centres = screen.centres();
  ASSERT_FALSE(centres.empty());
  EXPECT_EQ(0xFFFF00u, centres.front());
}

TEST_F(MediaTest, BackCameraCaptureRestartsThePreviewWithTheFlash) {
  install_camera(root, FAKE_CAMERA);
  g_case_config.cases[CASE_FLASH].flag = 1;
  CameraControls controls(FAKE_CAMERA);
  hosttest::FakeCommands commands;
  std::vector<std::string> seen;  // each flash command with the calls before it
  commands.set_on_command(
      [&](const std::string& cmd) { seen.push_back(cmd + " | " + controls.calls()); });
  op.press(KEY_VIRTUAL_NEXT);
  op.press(KEY_VOLUMEDOWN);
  int64_t slept = op.clock().slept_ms();

  EXPECT_EQ(1, test_bcamera_start());
  EXPECT_EQ("init(0) deinit capture(0) init(0) deinit close", controls.calls());
  std::vector<std::string> expected = {
      FLASH_ON_CMD " | init(0)",
      FLASH_OFF_CMD " | init(0)",
      FLASH_ON_CMD " | init(0) deinit capture(0) init(0)",
      FLASH_OFF_CMD " | init(0) deinit capture(0) init(0)",
  };
  EXPECT_EQ(expected, seen);
  EXPECT_EQ(1100, op.clock().slept_ms() - slept);
  EXPECT_EQ(2, key_waits());
  EXPECT_EQ(1, phone_results[7].result);
  EXPECT_EQ(1, phone_results[8].result);
  EXPECT_TRUE(log.contains("test_bcamera_start: mmitest: switch to capture"));
}

TEST_F(MediaTest, BackCameraFlashResults) {
  struct Case {
    const char* name;
    bool flash;
    int key;
    int stored;  // cases 7 and 8 (8 only with the flash)
    size_t commands;
  } cases[] = {
      {"flash fail", true, KEY_POWER, 2, 2},
      {"back key stores nothing", true, KEY_BACK, 0, 2},
      {"no flash case", false, KEY_VOLUMEDOWN, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::FixtureRoot board;
    install_camera(board, FAKE_CAMERA);
    results_reset();
    g_case_config.cases[CASE_FLASH].flag = c.flash ? 1 : 0;
    hosttest::FakeCommands commands;
    op.press(c.key);
    test_bcamera_start();
    EXPECT_EQ(c.commands, commands.commands().size());
    EXPECT_EQ(c.stored, phone_results[7].result);
    EXPECT_EQ(c.flash ? c.stored : 0, phone_results[8].result);
  }
  // A missing library fails the flash too.
  hosttest::FixtureRoot board;
  results_reset();
  g_case_config.cases[CASE_FLASH].flag = 1;
  EXPECT_EQ(2, test_bcamera_start());
  EXPECT_EQ(2, phone_results[7].result);
  EXPECT_EQ(2, phone_results[8].result);
}

TEST_F(MediaTest, FlashFallsBackToTheSecondNode) {
  struct Case {
    int first;   // wait status of the first command
    int second;  // and of the fallback
    int result;
    size_t commands;
  } cases[] = {{0, 0, 0, 1}, {256, 0, 0, 2}, {-1, 0, 0, 2}, {256, 256, -1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
    hosttest::FakeCommands commands;
    commands.set_status(FLASH_ON_CMD, c.first);
    commands.set_status(FLASH_ON_FALLBACK_CMD, c.second);
    commands.set_status(FLASH_OFF_CMD, c.first);
    commands.set_status(FLASH_OFF_FALLBACK_CMD, c.second);
    EXPECT_EQ(c.result, flash_on());
    EXPECT_EQ(c.result, flash_off());
    std::vector<std::string> all = commands.commands();
    ASSERT_EQ(2 * c.commands, all.size());
    EXPECT_EQ(FLASH_ON_CMD, all[0]);
    if (c.commands == 2) {
      EXPECT_EQ(FLASH_ON_FALLBACK_CMD, all[1]);
    }
    EXPECT_EQ(FLASH_OFF_CMD, all[c.commands]);
  }
}

TEST_F(MediaTest, CameraLibraryPath) {
  char path[CAMERA_PATH_BYTES];
  set_platform(root, "sim");
  EXPECT_EQ(0, camera_lib_path(path, sizeof(path)));
  EXPECT_STREQ("/system/lib/hw/camera.sim.so", path);
  // Unset: "camera..so", which no board has.
  root.write(HOST_PROPERTY_FILE, "");
  EXPECT_EQ(0, camera_lib_path(path, sizeof(path)));
  EXPECT_STREQ("/system/lib/hw/camera..so", path);
  EXPECT_EQ(2, test_acamera_start());
  EXPECT_TRUE(log.contains("mmitest /system/lib/hw/camera..so")) << log.dump();
  // 59 bytes fit; one more does not.
  std::string longest(59 - strlen("/system/lib/hw/camera..so"), 'p');
  set_platform(root, longest);
  EXPECT_EQ(0, camera_lib_path(path, sizeof(path)));
  set_platform(root, longest + "p");
  EXPECT_EQ(-1, camera_lib_path(path, sizeof(path)));
  EXPECT_STREQ("", path);
}

TEST_F(MediaTest, OverLongPlatformFailsLikeAMissingLibrary) {
  // A library exists under the long name, and under its cut form.
  std::string platform(70, 'x');
  set_platform(root, platform);
  root.mkdirs(CAMERA_LIB_DIR);
  ASSERT_EQ(0,
            symlink(FAKE_CAMERA, root.path(CAMERA_LIB_DIR "camera." + platform + ".so").c_str()));
  std::string cut = std::string(CAMERA_LIB_DIR "camera.") + platform;
  cut.resize(CAMERA_PATH_BYTES - 1);
  ASSERT_EQ(0, symlink(FAKE_CAMERA, root.path(cut).c_str()));
  CameraControls controls(FAKE_CAMERA);
  results_reset();
  EXPECT_EQ(2, test_fcamera_start());
  EXPECT_EQ(2, phone_results[6].result);
  EXPECT_EQ("", controls.calls());
  EXPECT_EQ(0, key_waits());
  EXPECT_EQ(1, log.count(ANDROID_LOG_ERROR, "fail dlopen[36][File name too long]")) << log.dump();
}

// ---- audio pipe ----

int send_text(const std::string& text) {
  return SendAudioTestCmd(reinterpret_cast<const unsigned char*>(text.data()), (int)text.size());
}

TEST_F(MediaTest, AudioCommandGoesToTheFirstPipeThatIsAFifo) {
  const std::string cmd = "out_devices_test=0";
  struct Case {
    const char* name;
    const char* fifo;   // where the reader's FIFO is, or nullptr
    const char* other;  // "file" or "link": what lies at the first path
    int result;
  } cases[] = {
      {"no pipe", nullptr, nullptr, -1},
      {"first path", AUDIO_PIPE, nullptr, (int)cmd.size()},
      {"fallback path", AUDIO_PIPE_FALLBACK, nullptr, (int)cmd.size()},
      {"regular file first", AUDIO_PIPE_FALLBACK, "file", (int)cmd.size()},
      {"symlink first", AUDIO_PIPE_FALLBACK, "link", (int)cmd.size()},
      {"regular file only", nullptr, "file", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::FixtureRoot board;
    std::unique_ptr<hosttest::FakeAudioHal> hal;
    if (c.fifo != nullptr) {
      hal.reset(new hosttest::FakeAudioHal(c.fifo));
      ASSERT_TRUE(hal->ok());
    }
    if (c.other != nullptr && std::string(c.other) == "file") board.write(AUDIO_PIPE, "");
    if (c.other != nullptr && std::string(c.other) == "link") {
      board.mkdirs("/dev/pipe");
      ASSERT_EQ(0,
                symlink(board.path(AUDIO_PIPE_FALLBACK).c_str(), board.path(AUDIO_PIPE).c_str()));
    }
    EXPECT_EQ(c.result, send_text(cmd));
    if (hal) {
      ASSERT_TRUE(hal->wait_commands(1));
      EXPECT_EQ(std::vector<std::string>{cmd}, hal->commands());
    }
    if (c.other != nullptr && std::string(c.other) == "file") {
      EXPECT_EQ("", board.read(AUDIO_PIPE)) << "nothing is written into a regular file";
    }
  }
  EXPECT_EQ(-1, SendAudioTestCmd(nullptr, 4));
}

TEST_F(MediaTest, AudioCommandWriteFaults) {
  const std::string cmd = "out_devices_test=1;test_stream_route=1;;";  // 40 bytes
  ASSERT_EQ(40u, cmd.size());
  struct Case {
    const char* name;
    std::vector<int> script;
    bool stall;
    int result;
    std::vector<size_t> sizes;  // bytes asked for by each write
    int warnings;
    bool error;
  } cases[] = {
      {"whole", {}, false, 40, {40}, 0, false},
      {"partial", {10}, false, 40, {40, 30}, 0, false},
      {"EAGAIN", {-EAGAIN, 25}, false, 40, {40, 40, 15}, 1, false},
      {"EINTR", {10, -EINTR}, false, 40, {40, 30, 30}, 1, false},
      {"zero after 10", {10, 0}, false, 10, {40, 30}, 0, true},
      {"zero at once", {0}, false, 0, {40}, 0, true},
      {"broken pipe", {-EPIPE}, false, -1, {40}, 0, true},
      {"stalled reader", {}, true, -1, {40}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hosttest::FixtureRoot board;
    hosttest::FakeKernel kernel;
    auto pipe = hosttest::FakeAudioPipe::install(kernel, AUDIO_PIPE);
    pipe->script_writes(c.script);
    if (c.stall) pipe->stall();
    log.clear();
    int64_t before = op.clock().now().tv_sec;

    EXPECT_EQ(c.result, send_text(cmd));
    EXPECT_EQ(c.sizes, pipe->write_sizes());
    EXPECT_EQ(cmd.substr(0, c.result > 0 ? c.result : 0), pipe->commands().at(0));
    EXPECT_EQ(c.warnings, log.count("SendAudioTestCmd: pipe_write_warning ret is -1"));
    EXPECT_EQ(c.error ? 1 : 0, log.count(ANDROID_LOG_ERROR, "pipe write error ,bytes read is"));
    EXPECT_EQ(0, kernel.open_node_count()) << "the pipe is closed";
    if (c.stall) {
      EXPECT_EQ(AUDIO_PIPE_STALL_MS / 1000, op.clock().now().tv_sec - before);
      EXPECT_TRUE(log.contains("pipe write error ,bytes read is 0[110]")) << log.dump();
    }
  }
}

// ---- loopbacks and the receiver ----

// The SIM 1 channel on the simulated modem, open as start-up leaves it.
class LoopbackTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    char path[64];
    modem_channel_path(path, sizeof(path), 1);
    sim1 = path;
    ASSERT_EQ(0, sim.add_channel(sim1));
    sim.on("AT+VMVLOOP=*", hosttest::modem_ok());
    sim_fd[0] = kdev_open(sim1.c_str(), O_RDWR);
    ASSERT_GE(sim_fd[0], 0);
  }
  void TearDown() override {
    at_channel_forget(sim_fd[0]);
    kdev_close(sim_fd[0]);
    sim_fd[0] = -1;
  }
  hosttest::ModemSimulator sim{&op.clock()};
  std::string sim1;
};

TEST_F(LoopbackTest, LoopbacksSendFourCommandsTheLastAfterTheKey) {
  struct Case {
    int (*handler)(void);
    int case_id;
    const char* title;
    const char* text;
    std::vector<std::string> commands;
  } cases[] = {
      {test_main_loopback_start,
       9,
       "> Test Main Loopback",
       "Please Test the Mic&Speaker Loop...",
       {"AT+VMVLOOP=0,0,0,0,0,0", "AT+VMVLOOP=1,1,8,2,3,0", "AT+VMVLOOP=4,,,,,,2,1",
        "AT+VMVLOOP=0,1,8,2,3,0"}},
      {test_assis_loopback_start,
       10,
       "> Test Assis Loopback",
       "Please Test the Mic&Receiver Loop...",
       {"AT+VMVLOOP=0,0,0,0,0,0", "AT+VMVLOOP=1,3,8,2,3,0", "AT+VMVLOOP=4,,,,,,2,2",
        "AT+VMVLOOP=0,3,8,2,3,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    size_t before = sim.commands(sim1).size();
    size_t at_key = 0;
    op.press_when(KEY_VOLUMEDOWN, [&] {
      at_key = sim.commands(sim1).size() - before;
      return true;
    });
    EXPECT_EQ(1, c.handler());
    EXPECT_EQ(3u, at_key);
    std::vector<std::string> sent = sim.commands(sim1);
    EXPECT_EQ(c.commands, std::vector<std::string>(sent.begin() + (long)before, sent.end()));
    EXPECT_EQ(1, phone_results[c.case_id].result);
    EXPECT_TRUE(text.has(c.text, ScreenText::kWhite));
  }
}

TEST_F(LoopbackTest, LoopVolumeIsCappedAtNine) {
  struct Case {
    int volume;
    const char* sent;
  } cases[] = {
      {12, "AT+VMVLOOP=1,1,9,2,3,0"}, {9, "AT+VMVLOOP=1,1,9,2,3,0"}, {8, "AT+VMVLOOP=1,1,8,2,3,0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(0, at_cmd_audio_loop(1, 1, c.volume, 2, 3, 0));
    EXPECT_EQ(c.sent, sim.commands(sim1).back());
  }
  EXPECT_TRUE(log.contains("at_cmd_audio_loop: mmitest en:1,mode:1,vol:9,type:2,format:3,delay:0"));
  EXPECT_EQ(0, at_cmd_change_outindevice(4, 1));
  EXPECT_EQ("AT+VMVLOOP=4,,,,,,4,1", sim.commands(sim1).back());
  EXPECT_TRUE(log.contains("at_cmd_change_outindevice: mmitest:outdevice:4,indevice:1"));
}

const char kReceiverStart[] =
    "out_devices_test=1;test_stream_route=1;samplerate=44100;channels=2;"
    "filepath=/system/media/engtest_sample.pcm;";

TEST_F(MediaTest, ReceiverPlaysUntilTheKeyAndStopsBeforeTheResult) {
  hosttest::FakeKernel kernel;
  auto pipe = hosttest::FakeAudioPipe::install(kernel, AUDIO_PIPE);
  op.press_when(KEY_POWER, [&] { return pipe->commands().size() == 1; });
  EXPECT_EQ(2, test_receiver_start());
  // The player was joined: the stop is in before the handler returns.
  std::vector<std::string> expected = {kReceiverStart, "out_devices_test=0"};
  EXPECT_EQ(expected, pipe->commands());
  EXPECT_EQ(std::vector<size_t>({strlen(kReceiverStart), strlen("out_devices_test=0")}),
            pipe->write_sizes())
      << "no terminating zero";
  EXPECT_EQ(2, phone_results[12].result);
  EXPECT_TRUE(text.has("Audio is Playing on the Receiver...", ScreenText::kWhite));
}

TEST_F(MediaTest, ReceiverThroughTheFifoAndWithoutAPipe) {
  {
    hosttest::FakeAudioHal hal(AUDIO_PIPE);
    ASSERT_TRUE(hal.ok());
    op.press_when(KEY_VOLUMEDOWN, [&] { return hal.commands().size() == 1; });
    EXPECT_EQ(1, test_receiver_start());
    ASSERT_TRUE(hal.wait_commands(2));
    EXPECT_EQ(std::vector<std::string>({kReceiverStart, "out_devices_test=0"}), hal.commands());
    EXPECT_EQ(2, log.count("receiver_thread: write:"));
  }
  // Nothing hears it: the operator fails it.
  results_reset();
  op.press(KEY_POWER);
  EXPECT_EQ(2, test_receiver_start());
  EXPECT_EQ(2, phone_results[12].result);
}

TEST_F(MediaTest, ReceiverThreadPlaysOnlyForTheReceiver) {
  unsigned char mode = 2;
  EXPECT_EQ(nullptr, receiver_thread(&mode));
  EXPECT_TRUE(log.contains("receiver_thread: not receiver type t_mode=2"));
}

}  // namespace
