// The host runner end to end: lc_host runs linecheck with a script, and the
// frames it writes must be the screens the graphics core draws for the root
// menu, pixel for pixel.
#include <gtest/gtest.h>
#include <dirent.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/graphics.h"
#include "display/menu.h"
#include "display/tests/memory_display.h"
#include "shell/root_menu.h"
#include "tools/lc_host/png_file.h"
#include "tools/lc_host/script.h"

extern char** environ;

namespace {

std::string g_lc_host;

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

  std::vector<script_step> trace;
  ASSERT_EQ(script_parse("trace 10 20 30 40 50 60", &trace, &error), 0) << error;
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].action, STEP_TRACE);
  EXPECT_EQ(trace[0].points, (std::vector<int>{10, 20, 30, 40, 50, 60}));

  for (const char* bad : {"key", "key sideways", "key 0", "key 900", "touch 1", "touch 1 2 3",
                          "wait -5", "jump 3", "wait 10x", "trace", "trace 1 2", "trace 1 2 3",
                          "trace 1 2 3 4 x", "trace 1 2 3 -4"}) {
    std::vector<script_step> none;
    EXPECT_EQ(script_parse(bad, &none, &error), -1) << bad;
    EXPECT_TRUE(none.empty()) << bad;
  }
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

int run_lc_host(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(g_lc_host.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, g_lc_host.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

TEST(HostRunner, RootMenuFramesHoldTheTitleAndRowsDrawnByTheCore) {
  ASSERT_FALSE(g_lc_host.empty()) << "pass the linecheck_host program as the first argument";
  char dir[] = "/tmp/lc_host_test.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string out = std::string(dir) + "/frames";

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
    at = found;
  }

  // The log holds the start-up and the chosen item.
  FILE* f = fopen((out + "/linecheck.log").c_str(), "re");
  ASSERT_NE(f, nullptr);
  std::string log;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), f)) > 0) log.append(buf, n);
  fclose(f);
  EXPECT_NE(log.find("==== factory test start ===="), std::string::npos);
  EXPECT_NE(log.find("mmitest select menu = <> Phone Single Test Item>"), std::string::npos);
  EXPECT_NE(log.find("not run: /system/bin/logcat -v threadtime -f"), std::string::npos);
  EXPECT_EQ(log.find("try to connect socket"), std::string::npos) << "no modem wait asked";

  std::string cmd = std::string("rm -rf ") + dir;
  EXPECT_EQ(system(cmd.c_str()), 0);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc > 1) g_lc_host = argv[1];
  return RUN_ALL_TESTS();
}
