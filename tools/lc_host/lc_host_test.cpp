// The host runner end to end: lc_host runs linecheck with a script, and the
// frames it writes must be the screens the graphics core draws for the root
// menu, pixel for pixel, with the menu's colours where the screen layout puts
// them. A board with only the LED test reaches a PASS verdict; the auto
// tests pass every case the simulated phone has a stand-in for.
#include <gtest/gtest.h>
#include <dirent.h>
#include <spawn.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/results.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "display/tests/memory_display.h"
#include "shell/root_menu.h"
#include "testsupport/temp_dir.h"
#include "tools/lc_host/fake_phone.h"
#include "tools/lc_host/png_file.h"
#include "tools/lc_host/script.h"

extern char** environ;

namespace {

std::string g_lc_host;
std::string g_scripts;  // tools/lc_host/scripts

TEST(HostScript, ParsesStepsAndRejectsBadOnes) {
  std::vector<script_step> steps;
  std::string error;
  ASSERT_EQ(
      script_parse("key down; key 116\n# a comment\ntouch 360 315 ; wait 50\n\n", &steps, &error),
      0)
      << error;
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].action, STEP_KEY);
  EXPECT_EQ(steps[0].a, 114);
  EXPECT_EQ(steps[1].a, 116);
  EXPECT_EQ(steps[2].action, STEP_TOUCH);
  EXPECT_EQ(steps[2].a, 360);
  EXPECT_EQ(steps[2].b, 315);
  EXPECT_EQ(steps[3].action, STEP_WAIT);
  EXPECT_EQ(steps[3].a, 50);

  // A log step takes the rest of its step, blanks inside included; a ';' in
  // a comment ends nothing.
  steps.clear();
  ASSERT_EQ(script_parse("log get led name: loop = 3!  \n# wait; then\nkey up", &steps, &error), 0)
      << error;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].action, STEP_LOG);
  EXPECT_EQ(steps[0].text, "get led name: loop = 3!");
  EXPECT_EQ(steps[1].a, 115);

  std::vector<script_step> trace;
  ASSERT_EQ(script_parse("trace 10 20 30 40 50 60", &trace, &error), 0) << error;
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].action, STEP_TRACE);
  EXPECT_EQ(trace[0].points, (std::vector<int>{10, 20, 30, 40, 50, 60}));

  // The media steps: a node and its new text, a device's event, a report.
  steps.clear();
  ASSERT_EQ(script_parse("node /sys/class/switch/h2w/state 1\nevent headset 1 226 0; report 1",
                         &steps, &error),
            0)
      << error;
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].action, STEP_NODE);
  EXPECT_EQ(steps[0].text, "/sys/class/switch/h2w/state 1");
  EXPECT_EQ(steps[1].action, STEP_EVENT);
  EXPECT_EQ(steps[1].text, "headset");
  EXPECT_EQ(steps[1].points, std::vector<int>({1, 226, 0}));
  EXPECT_EQ(steps[2].action, STEP_REPORT);
  EXPECT_EQ(steps[2].a, 1);

  // The steps for the touch screen's two fingers, the sensors and the sensor
  // hub; only the operator's inputs wait for the program's turn.
  steps.clear();
  ASSERT_EQ(script_parse("pinch 560 320 160 1120 460 460 260 980\ninput accelerometer 980 -5 0\n"
                         "input light 120; input proximity 0\nsensor gyroscope 5.2 0.1 -0.3\n"
                         "sensor pressure 1013.2; hub 2 0 -1",
                         &steps, &error),
            0)
      << error;
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].action, STEP_PINCH);
  EXPECT_EQ(steps[0].points, (std::vector<int>{560, 320, 160, 1120, 460, 460, 260, 980}));
  EXPECT_EQ(steps[1].action, STEP_INPUT);
  EXPECT_EQ(steps[1].text, "accelerometer");
  EXPECT_EQ(steps[1].points, (std::vector<int>{980, -5, 0}));
  EXPECT_EQ(steps[2].text, "light");
  EXPECT_EQ(steps[3].points, std::vector<int>{0});
  EXPECT_EQ(steps[4].action, STEP_SENSOR);
  EXPECT_EQ(steps[4].a, 4);  // the HAL's gyroscope type
  EXPECT_EQ(steps[4].values, (std::vector<float>{5.2f, 0.1f, -0.3f}));
  EXPECT_EQ(steps[5].a, 6);
  EXPECT_EQ(steps[5].values, std::vector<float>{1013.2f});
  EXPECT_EQ(steps[6].action, STEP_HUB);
  EXPECT_EQ(steps[6].points, (std::vector<int>{2, 0, -1}));
  const bool paced[] = {true, false, false, false, false, false, false};
  for (size_t i = 0; i < steps.size(); i++) EXPECT_EQ(script_step_paced(steps[i]), paced[i]) << i;

  for (const char* bad : {"key",
                          "key sideways",
                          "key 0",
                          "key 900",
                          "touch 1",
                          "touch 1 2 3",
                          "wait -5",
                          "jump 3",
                          "wait 10x",
                          "log",
                          "log   ",
                          "key up; log",
                          "trace",
                          "trace 1 2",
                          "trace 1 2 3",
                          "trace 1 2 3 4 x",
                          "trace 1 2 3 -4",
                          "node",
                          "node relative 1",
                          "node /sys/x",
                          "event headset 1 2",
                          "event headset 1 2 3 4",
                          "report",
                          "report 256",
                          "pinch 1 2 3 4",
                          "pinch 1 2 3 4 5 6 7",
                          "pinch 1 2 3 4 5 6 7 8 9 10",
                          "input",
                          "input magnetic 1 2 3",
                          "input light",
                          "input light 1 2",
                          "input accelerometer 1 2",
                          "input proximity x",
                          "sensor",
                          "sensor compass 1 2 3",
                          "sensor gyroscope 1 2",
                          "sensor pressure 1 2",
                          "sensor light nan",
                          "sensor magnetic 1 2 3x",
                          "hub",
                          "hub 2 x"}) {
    std::vector<script_step> none;
    EXPECT_EQ(script_parse(bad, &none, &error), -1) << bad;
    EXPECT_TRUE(none.empty()) << bad;
  }
}

// The simulated phone's PCBA.conf enables exactly the ids some case table
// offers, so that passing every offered case can reach a PASS verdict.
TEST(HostPhone, ConfigurationEnablesOnlyTheIdsThatHaveACase) {
  std::map<int, int> flags;
  std::istringstream conf(phone_config({}));
  std::string line;
  int keys = 0;
  while (std::getline(conf, line)) {
    int id, flag;
    if (line.compare(0, 4, "key\t") == 0) keys++;
    if (sscanf(line.c_str(), "%d\t%d\t", &id, &flag) == 2) flags[id] = flag;
  }
  EXPECT_EQ(keys, 3);
  ASSERT_EQ(flags.size(), (size_t)CASE_COUNT);
  const int without_case[] = {8,  11, 17, 19, 27, 28, 29, 30, 33, 37, 38, 39, 40,
                              42, 43, 47, 48, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  std::map<int, int> want;
  for (int id = 0; id < CASE_COUNT; id++) want[id] = 1;
  for (int id : without_case) want[id] = 0;
  EXPECT_EQ(flags, want);

  // --cases: only the ids named.
  std::istringstream led(phone_config({CASE_LED}));
  int enabled = 0;
  while (std::getline(led, line)) {
    int id, flag;
    if (sscanf(line.c_str(), "%d\t%d\t", &id, &flag) == 2 && flag != 0) {
      EXPECT_EQ(id, CASE_LED);
      enabled++;
    }
  }
  EXPECT_EQ(enabled, 1);
}

// The root menu with `selected` highlighted, drawn in memory by the core.
std::vector<uint8_t> expected_root_menu(int selected) {
  memtest::memory_backend screen(720, 1280, 1);
  EXPECT_EQ(gr_init_backend(screen.backend()), 0);
  ui_layout();
  ui_show_text(1);
  ui_set_menu_change(0);
  const char* items[ROOT_MENU_ROWS + 1];
  for (int i = 0; i < ROOT_MENU_ROWS; i++) items[i] = root_menu[i].title;
  items[ROOT_MENU_ROWS] = nullptr;
  ui_start_menu(ROOT_MENU_TITLE, items, selected);
  std::vector<uint8_t> pixels = screen.a.pixels();
  ui_end_menu();
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;  // PNG frames carry no byte 3
  return pixels;
}

struct frame {
  std::string name;
  std::vector<uint8_t> pixels;
};

std::vector<frame> read_frames(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  while (d != nullptr) {
    struct dirent* de = readdir(d);
    if (de == nullptr) break;
    if (strncmp(de->d_name, "frame-", 6) == 0) names.push_back(de->d_name);
  }
  if (d != nullptr) closedir(d);
  std::sort(names.begin(), names.end());
  std::vector<frame> frames;
  for (const std::string& n : names) {
    frame f{n, {}};
    int w = 0, h = 0;
    EXPECT_EQ(png_read_rgbx(dir + "/" + n, &f.pixels, &w, &h), 0) << n;
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    frames.push_back(std::move(f));
  }
  return frames;
}

// Index of the first frame at or after `from` equal to `want`, or -1.
int find_frame(const std::vector<frame>& frames, const std::vector<uint8_t>& want, int from) {
  for (size_t i = (size_t)from; i < frames.size(); i++) {
    if (frames[i].pixels == want) return (int)i;
  }
  return -1;
}

// Runs lc_host; a non-empty tmpdir becomes its TMPDIR (where its fixture
// root goes).
int run_lc_host(const std::vector<std::string>& args, const std::string& tmpdir = "") {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(g_lc_host.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; e++) {
    if (tmpdir.empty() || strncmp(*e, "TMPDIR=", 7) != 0) env_text.push_back(*e);
  }
  if (!tmpdir.empty()) env_text.push_back("TMPDIR=" + tmpdir);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, g_lc_host.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
    return -1;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

uint32_t rgb(const frame& f, int x, int y) {
  const uint8_t* p = &f.pixels[((size_t)y * 720 + (size_t)x) * 4];
  return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}

std::string read_text(const std::string& path) {
  FILE* f = fopen(path.c_str(), "re");
  std::string text;
  if (f == nullptr) return text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) text.append(buf, n);
  fclose(f);
  return text;
}

// The menu colours at fixed places of a 720x1280 root menu with item
// `selected` highlighted: title bar rows 0..69, the highlight bar's 71 rows
// from 70 * (selected + 1), the separator under the twelfth row (y 910), and
// the Next and Back squares of 160 pixels in the bottom row.
void expect_root_menu_pixels(const frame& f, int selected) {
  const uint32_t kTitleBar = 0x3e1e33, kHighlight = 0xc98fb6, kBackground = 0x21101c;
  const uint32_t kSeparator = 0xffffff, kNext = 0x0000ff, kBack = 0xff0000;
  const int bar = 70 * (selected + 1);
  const struct {
    int x, y;
    uint32_t colour;
  } points[] = {
      {719, 0, kTitleBar},         {700, 69, kTitleBar},         {700, bar, kHighlight},
      {719, bar + 70, kHighlight}, {700, bar + 72, kBackground}, {700, 909, kBackground},
      {700, 910, kSeparator},      {700, 911, kBackground},      {281, 1121, kNext},
      {439, 1279, kNext},          {279, 1200, kBackground},     {561, 1121, kBack},
      {719, 1279, kBack},          {559, 1200, kBackground},
  };
  for (const auto& p : points) {
    EXPECT_EQ(rgb(f, p.x, p.y), p.colour)
        << f.name << " (item " << selected << ") at " << p.x << "," << p.y;
  }
}

TEST(HostRunner, RootMenuFramesHoldTheTitleAndRowsDrawnByTheCore) {
  ASSERT_FALSE(g_lc_host.empty()) << "pass the linecheck_host program as the first argument";
  const std::string dir = testsupport::make_temp_dir("/tmp/lc_host_test.XXXXXX");
  const std::string out = dir + "/frames";

  // Two steps down, then a touch on the fourth menu row (item 3), whose
  // centre is at y = 105 + 3 * 70.
  int status = run_lc_host({"--out", out, "-e", "key down; key down; touch 360 315"});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  std::vector<frame> frames = read_frames(out);
  ASSERT_GE(frames.size(), 4u);
  int at = 0;
  for (int selected : {0, 1, 2, 3}) {
    int found = find_frame(frames, expected_root_menu(selected), at);
    EXPECT_GE(found, at) << "no root menu frame with item " << selected << " highlighted";
    if (found < 0) break;
    expect_root_menu_pixels(frames[found], selected);
    at = found;
  }

  // The log holds the start-up and the chosen item.
  std::string log = read_text(out + "/linecheck.log");
  EXPECT_NE(log.find("==== factory test start ===="), std::string::npos);
  EXPECT_NE(log.find("mmitest select menu = <> Phone Single Test Item>"), std::string::npos);
  EXPECT_NE(log.find("not run: /system/bin/logcat -v threadtime -f"), std::string::npos);
  EXPECT_EQ(log.find("try to connect socket"), std::string::npos) << "no modem wait asked";

  std::string cmd = std::string("rm -rf ") + dir;
  EXPECT_EQ(system(cmd.c_str()), 0);
}

// Result byte of record n in a result file.
int result_of(const std::string& file, int n) {
  std::string bytes = read_text(file);
  return bytes.size() == RESULT_FILE_SIZE ? (uint8_t)bytes[4 * n + 3] : -1;
}

// The fixture root a run with --keep-root left in dir, or "".
std::string kept_root(const std::string& dir) {
  std::string root;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return root;
  while (struct dirent* de = readdir(d)) {
    if (strncmp(de->d_name, "lcroot.", 7) == 0) root = dir + "/" + de->d_name;
  }
  closedir(d);
  return root;
}

TEST(HostRunner, BoardWithOnlyTheLedTestReachesAPassVerdict) {
  ASSERT_FALSE(g_lc_host.empty());
  const std::string dir = testsupport::make_temp_dir("/tmp/lc_host_test.XXXXXX");
  const std::string out = dir + "/frames";

  // Root menu, third row: the board menu, whose only row is the LED test.
  // The LEDs go round once before the pass button is touched; then back to
  // the root menu.
  int status = run_lc_host({"--out", out, "--cases", "44", "--keep-root", "-e",
                            "touch 360 245; touch 360 105; log loop = 3!; touch 80 1200; "
                            "key power"},
                           dir);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  std::string root = kept_root(dir);
  ASSERT_FALSE(root.empty()) << "no fixture root kept in " << dir;
  const std::string board = root + PCBA_RESULT_PATH;
  EXPECT_EQ(result_of(board, CASE_LED), RESULT_PASS);
  EXPECT_EQ(result_of(board, VERDICT_RECORD), RESULT_PASS);

  std::string log = read_text(out + "/linecheck.log");
  EXPECT_NE(log.find("mmitest select menu = <> Test LED>"), std::string::npos);
  EXPECT_NE(log.find("mmitest vir pass solved"), std::string::npos);

  std::string cmd = std::string("rm -rf ") + dir;
  EXPECT_EQ(system(cmd.c_str()), 0);
}

TEST(HostRunner, CasesThatEndByThemselvesFollowEachOther) {
  ASSERT_FALSE(g_lc_host.empty());
  const std::string dir = testsupport::make_temp_dir("/tmp/lc_host_test.XXXXXX");
  const std::string out = dir + "/frames";

  // The board menu lists Charge and EMMC; both judge by themselves. A touch
  // played after a case's end is logged must reach the menu that follows,
  // not the case's own screen.
  int status =
      run_lc_host({"--out", out, "--cases", "16,45", "--keep-root", "-e",
                   "touch 360 245; touch 360 105; log select menu = <> Test Charge> consume time; "
                   "touch 360 175; log select menu = <> Test EMMC> consume time; key power"},
                  dir);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  std::string root = kept_root(dir);
  ASSERT_FALSE(root.empty()) << "no fixture root kept in " << dir;
  const std::string board = root + PCBA_RESULT_PATH;
  EXPECT_EQ(result_of(board, CASE_CHARGE), RESULT_PASS);
  EXPECT_EQ(result_of(board, CASE_EMMC), RESULT_PASS);
  EXPECT_EQ(read_text(root + "/sys/class/power_supply/battery/stop_charge"), std::string("1\0", 2));
  std::string log = read_text(out + "/linecheck.log");
  EXPECT_NE(log.find(", charge current=4"), std::string::npos);
  EXPECT_NE(log.find("sys/block/mmcblk0/size value = 30535680"), std::string::npos);

  std::string cmd = std::string("rm -rf ") + dir;
  EXPECT_EQ(system(cmd.c_str()), 0);
}

TEST(HostRunner, SimulatedModemTakesTheCallAndPlacedFilesAreRead) {
  ASSERT_FALSE(g_lc_host.empty());
  const std::string dir = testsupport::make_temp_dir("/tmp/lc_host_test.XXXXXX");
  const std::string out = dir + "/frames";
  const std::string script = dir + "/modem.script";
  const std::string version = dir + "/version.txt";
  FILE* f = fopen(script.c_str(), "we");
  ASSERT_NE(f, nullptr);
  fputs(
      "channel /dev/stty_lte2\n"
      "default OK\n"
      "reply AT+CREG? | +CREG: 2,8 | OK\n",
      f);
  fclose(f);
  f = fopen(version.c_str(), "we");
  ASSERT_NE(f, nullptr);
  fputs("Linux version lc-host-test\n", f);
  fclose(f);

  // Root menu, fifth row: the proposed items, whose only row is the call
  // test; PASS by touch; back; then the sixth row, the phone information,
  // and its second row, the version screen.
  int status = run_lc_host({"--out", out, "--cases", "26", "--keep-root", "--modem-sim", script,
                            "--put", "/proc/version=" + version, "-e",
                            "touch 360 385; touch 360 105; touch 80 1200; key power; "
                            "touch 360 455; touch 360 175; key power; key power"},
                           dir);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  EXPECT_EQ(read_text(out + "/modem-commands.log"),
            "/dev/stty_lte2 AT+SFUN=2\n/dev/stty_lte2 AT+SFUN=4\n/dev/stty_lte2 AT+CREG?\n"
            "/dev/stty_lte2 ATD112@1,#;\n/dev/stty_lte2 AT+SSAM=1\n/dev/stty_lte2 ATH\n"
            "/dev/stty_lte2 AT\n");
  std::string root = kept_root(dir);
  ASSERT_FALSE(root.empty()) << "no fixture root kept in " << dir;
  EXPECT_EQ(result_of(root + PCBA_RESULT_PATH, CASE_TEL), RESULT_PASS);
  EXPECT_EQ(result_of(root + PHONE_RESULT_PATH, CASE_TEL), RESULT_PASS);
  std::string log = read_text(out + "/linecheck.log");
  EXPECT_NE(log.find("kernelver: Linux version lc-host-test"), std::string::npos);

  std::string cmd = std::string("rm -rf ") + dir;
  EXPECT_EQ(system(cmd.c_str()), 0);
}

// A calibration the hub refuses after step 1 fails without step 3; with
// the answers 2 and 0 it succeeds. The hub's answers come from hub steps.
TEST(HostRunner, SensorHubAnswersDecideTheCalibration) {
  ASSERT_FALSE(g_lc_host.empty());
  char dir[] = "/tmp/lc_host_test.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string out = std::string(dir) + "/frames";

  // Root menu, fifth row: the proposed items, whose only row is the
  // accelerometer calibration; run twice.
  int status = run_lc_host(
      {"--out", out, "--cases", "51", "--keep-root", "-e",
       "touch 360 385; hub 1; touch 360 105; log select menu = <> Acceler Cali> consume time; "
       "hub 2 0; touch 360 105; log asensorcali_thread: activate sensor; "
       "sensor accelerometer 0.5 -0.25 9.75; log select menu = <> Acceler Cali> consume time; "
       "key power"},
      dir);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  EXPECT_EQ(read_text(out + "/hub-commands.txt"), "0 1 1\n1 1 1\n0 1 1\n1 1 1\n3 1 1\n");
  std::string log = read_text(out + "/linecheck.log");
  size_t second = log.find("calibrator_data = 2");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(log.find("calibrator_data = 1"), std::string::npos);
  EXPECT_LT(log.find("calibrator_data = 1"), second);
  // The event the HAL handed over reached the calibration's display.
  EXPECT_NE(log.find("mmitest value=<  0.5, -0.2,  9.8>"), std::string::npos);
  // Each frame is listed with the menu or case it belongs to, in order.
  std::string frames = read_text(out + "/frames.txt");
  EXPECT_EQ(frames.compare(0, 36, "frame-0001.png\tVelmora Factory Test\n"), 0) << frames;
  size_t menu = frames.find(".png\tProposed Items\n");
  size_t cali = frames.find(".png\tAcceler Cali\n");
  ASSERT_NE(menu, std::string::npos) << frames;
  ASSERT_NE(cali, std::string::npos) << frames;
  EXPECT_LT(menu, cali);
  EXPECT_NE(frames.find(".png\tProposed Items\n", cali), std::string::npos) << "back to the menu";
  std::string root = kept_root(dir);
  ASSERT_FALSE(root.empty()) << "no fixture root kept in " << dir;
  // The proposed items keep their verdicts with the whole phone's; the last
  // run passed.
  EXPECT_EQ(result_of(root + PHONE_RESULT_PATH, CASE_ACCELER_CALI), RESULT_PASS);

  std::string cmd = std::string("rm -rf ") + dir;
  EXPECT_EQ(system(cmd.c_str()), 0);
}

// A file given with --put replaces the phone's own: here the access points
// the supplicant finds.
TEST(HostRunner, PutFilesReplaceThePhonesOwn) {
  ASSERT_FALSE(g_lc_host.empty());
  char dir[] = "/tmp/lc_host_test.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string out = std::string(dir) + "/frames";
  const std::string script = std::string(dir) + "/supplicant.script";
  FILE* f = fopen(script.c_str(), "we");
  ASSERT_NE(f, nullptr);
  fputs("ap 02:00:00:00:00:01 2462 -50 [ESS] Put by the user\n", f);
  fclose(f);

  int status = run_lc_host({"--out", out, "--cases", "22", "--put",
                            "/data/misc/wifi/supplicant.script=" + script, "-e",
                            "touch 360 245; touch 360 105; "
                            "log select menu = <> Test WiFi> consume time; key power"});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  std::string log = read_text(out + "/linecheck.log");
  EXPECT_NE(log.find("name = Put by the user"), std::string::npos);
  EXPECT_EQ(log.find("name = Line 3 bench"), std::string::npos);

  std::string cmd = std::string("rm -rf ") + dir;
  EXPECT_EQ(system(cmd.c_str()), 0);
}

// The 256 bytes a result file should hold: record n is {board flag, n, the
// configuration flag, the result}; record 63's result is the verdict.
std::string result_file(bool board, const std::vector<int>& enabled,
                        const std::map<int, int>& results, int verdict) {
  std::string bytes(RESULT_FILE_SIZE, '\0');
  for (int n = 0; n < RESULT_RECORDS; n++) {
    bytes[4 * n] = board ? 1 : 0;
    bytes[4 * n + 1] = (char)n;
    bool on = std::find(enabled.begin(), enabled.end(), n) != enabled.end();
    bytes[4 * n + 2] = on ? 1 : 0;
    auto r = results.find(n);
    bytes[4 * n + 3] = (char)(r != results.end() ? r->second : 0);
  }
  bytes[4 * VERDICT_RECORD + 3] = (char)verdict;
  return bytes;
}

std::string ids_text(const std::vector<int>& ids) {
  std::string text;
  for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

// The auto tests end to end with the cases the simulated phone has a stand-in
// for (the steps of scripts/ answer them: two fingers, the sensors' devices,
// the HAL's events and the sensor hub among them): the SIM card fails
// in the summary, "Retest Fail" runs it again and it passes; then the three
// reports open. The mode's result file holds exactly the run's verdicts.
TEST(HostRunner, AutoTestsRunEveryCaseAndRetestTheFailedOne) {
  ASSERT_FALSE(g_lc_host.empty());
  ASSERT_FALSE(g_scripts.empty()) << "pass the scripts folder as the second argument";
  // The touch screen and OTG cases are left to the demo: on a slow sanitizer
  // build the trace races the touch device's own thread, and the OTG's pass
  // button is unlocked only for moments between its worker's checks.
  const std::vector<int> run = {CASE_MULTI_TP,
                                CASE_BACKLIGHT,
                                CASE_LED,
                                CASE_KEY,
                                CASE_FRONT_CAMERA,
                                CASE_FRONT_AUX_CAMERA,
                                CASE_BACK_CAMERA,
                                CASE_BACK_AUX_CAMERA,
                                CASE_MAIN_LOOPBACK,
                                CASE_ASSIS_LOOPBACK,
                                CASE_RECEIVER,
                                CASE_CHARGE,
                                CASE_MTV,
                                CASE_SDCARD,
                                CASE_SIM_CARD,
                                CASE_HEADSET,
                                CASE_FM,
                                CASE_GYROSCOPE_CALI,
                                CASE_ACCELER_CALI,
                                CASE_PROXIMITY_CALI,
                                CASE_LIGHT_PROXIMITY,
                                CASE_GYROSCOPE,
                                CASE_ACCELEROMETER,
                                CASE_MAGNETIC,
                                CASE_FINGERSOR,
                                CASE_PRESSURE,
                                CASE_BLUETOOTH,
                                CASE_WIFI,
                                CASE_GPS,
                                CASE_TEL};
  const std::string reports =
      "touch 360 525; key power; touch 360 595; key power; touch 360 665; key power";
  struct Case {
    const char* name;
    bool board;
    const char* choice;  // the root menu's row
    std::vector<std::string> first_steps;
    const char* file;
  } cases[] = {
      {"board", true, "touch 360 105", {}, PCBA_RESULT_PATH},
      {"phone",
       false,
       "touch 360 175",
       {"--script", g_scripts + "/auto-test-lcd.steps"},
       PHONE_RESULT_PATH},
  };
  for (const Case& c : cases) {
    const std::string dir = testsupport::make_temp_dir("/tmp/lc_host_test.XXXXXX");
    const std::string out = dir + "/frames";
    std::vector<int> enabled = run;
    if (!c.board) enabled.insert(enabled.begin(), CASE_LCD);

    std::vector<std::string> args = {"--out",
                                     out,
                                     "--cases",
                                     ids_text(enabled),
                                     "--keep-root",
                                     "--modem-sim",
                                     g_scripts + "/auto-test.modem",
                                     "--prop",
                                     "ro.modem.l.count=2",
                                     "-e",
                                     c.choice};
    args.insert(args.end(), c.first_steps.begin(), c.first_steps.end());
    for (const std::string& a :
         {std::string("--script"), g_scripts + "/auto-test.steps", std::string("--script"),
          g_scripts + "/auto-test-retest.steps", std::string("-e"), reports}) {
      args.push_back(a);
    }
    int status = run_lc_host(args, dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << " status " << status;

    std::string root = kept_root(dir);
    ASSERT_FALSE(root.empty()) << "no fixture root kept in " << dir;
    // Every case of the run passed (the vibrator and backlight test records
    // both ids); "test mtv" records nothing, so the verdict keeps its first
    // value.
    std::map<int, int> results;
    for (int id : enabled) results[id] = id == CASE_MTV ? RESULT_UNTESTED : RESULT_PASS;
    results[CASE_VIBRATOR] = RESULT_PASS;
    EXPECT_EQ(result_file(c.board, enabled, results, RESULT_UNTESTED), read_text(root + c.file))
        << c.name;

    std::string log = read_text(out + "/linecheck.log");
    EXPECT_NE(log.find("mmitest get sim1, state=1"), std::string::npos) << c.name;
    EXPECT_NE(log.find("mmitest retest fail cases!"), std::string::npos) << c.name;
    for (const char* report :
         {"show_pcba_test_result: mmitest <", "show_phone_test_result: mmitest <",
          "show_suggestion_test_result: mmitest <"}) {
      EXPECT_NE(log.find(report), std::string::npos) << c.name << ": " << report;
    }
    EXPECT_EQ(log.find("mmitest Do id=0"), std::string::npos) << c.name << ": LCD on the board";
    // Frames of the auto test's cases are listed under each case.
    std::string frames = read_text(out + "/frames.txt");
    for (const char* title : {".png\tTest Multi TP\n", ".png\tTest Light&Proximity\n"}) {
      EXPECT_NE(frames.find(title), std::string::npos) << c.name << ": " << title;
    }
    // Three calibrations, each asked to go on and then to finish.
    EXPECT_EQ(read_text(out + "/hub-commands.txt"),
              "0 4 1\n1 4 1\n3 4 1\n0 1 1\n1 1 1\n3 1 1\n0 8 1\n1 8 1\n3 8 1\n")
        << c.name;

    std::string cmd = std::string("rm -rf ") + dir;
    EXPECT_EQ(system(cmd.c_str()), 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc > 1) g_lc_host = argv[1];
  if (argc > 2) g_scripts = argv[2];
  return RUN_ALL_TESTS();
}
