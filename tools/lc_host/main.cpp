// linecheck_host: runs linecheck on a simulated phone on this host and writes
// every frame it shows as a PNG file.
//
//   linecheck_host [--out DIR] [--script FILE] [-e STEPS]... [--modem] [--keep-root]
//
// The program starts as on a phone (start-up, then the root menu); once the
// root menu is drawn the script's steps are played one by one, each after
// the screen has settled. Then lc_host exits. Frames go to DIR
// (out/demo/linecheck by default) as frame-0001.png, ...; the program's log
// lines go to DIR/linecheck.log. See script.h for the steps.
#include <dirent.h>
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/control_socket.h"
#include "shell/root_menu.h"
#include "shell/startup.h"
#include "tools/lc_host/fake_phone.h"
#include "tools/lc_host/script.h"

namespace {

// A screen counts as settled when no frame came for this long.
const long kSettleMs = 250;
const long kSettleLimitMs = 10000;

void usage(FILE* f) {
  fprintf(
      f,
      "usage: linecheck_host [--out DIR] [--script FILE] [-e STEPS]... [--modem] [--keep-root]\n"
      "  steps: key NAME|CODE; touch X Y; wait MS  (names: down up power back pass fail "
      "next page)\n");
}

// Frames of an earlier run would mix with this one's.
void remove_old_frames(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (struct dirent* de = readdir(d)) {
    if (strncmp(de->d_name, "frame-", 6) == 0) unlink((dir + "/" + de->d_name).c_str());
  }
  closedir(d);
}

// Waits for the first frame after `frames_before` (up to first_ms: a step
// may change nothing on screen), then until no frame came for a while.
void settle(int frames_before, long first_ms) {
  auto start = std::chrono::steady_clock::now();
  while (phone_frames() == frames_before &&
         std::chrono::steady_clock::now() - start < std::chrono::milliseconds(first_ms)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  while (phone_frames() == 0 || phone_ms_since_frame() < kSettleMs) {
    auto spent = std::chrono::steady_clock::now() - start;
    if (std::chrono::duration_cast<std::chrono::milliseconds>(spent).count() > kSettleLimitMs) {
      fprintf(stderr, "lc_host: the screen did not settle\n");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void* run_linecheck(void*) {
  linecheck_startup();
  show_root_menu();
}

}  // namespace

int main(int argc, char** argv) {
  phone_options options;
  options.out_dir = "out/demo/linecheck";
  bool keep_root = false;
  std::vector<script_step> steps;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    std::string error;
    if ((arg == "--out" || arg == "--script" || arg == "-e") && i + 1 >= argc) {
      usage(stderr);
      return 2;
    }
    if (arg == "--out") {
      options.out_dir = argv[++i];
    } else if (arg == "--script") {
      std::ifstream in(argv[++i]);
      std::stringstream text;
      text << in.rdbuf();
      if (!in || script_parse(text.str(), &steps, &error) != 0) {
        fprintf(stderr, "lc_host: %s: %s\n", argv[i], in ? error.c_str() : strerror(errno));
        return 2;
      }
    } else if (arg == "-e") {
      if (script_parse(argv[++i], &steps, &error) != 0) {
        fprintf(stderr, "lc_host: %s\n", error.c_str());
        return 2;
      }
    } else if (arg == "--modem") {
      // linecheck accepts the modem service only from root, system or radio;
      // the simulated one runs as this user and would never be heard.
      if (!modem_peer_allowed(geteuid())) {
        fprintf(stderr, "lc_host: --modem needs uid 0, 1000 or 1001 (this is %d)\n",
                (int)geteuid());
        return 2;
      }
      options.modem_wait = true;
    } else if (arg == "--keep-root") {
      keep_root = true;
    } else if (arg == "--help" || arg == "-h") {
      usage(stdout);
      return 0;
    } else {
      usage(stderr);
      return 2;
    }
  }

  if (make_dirs(options.out_dir) != 0) {
    fprintf(stderr, "lc_host: %s: %s\n", options.out_dir.c_str(), strerror(errno));
    return 1;
  }
  remove_old_frames(options.out_dir);
  std::string error;
  if (phone_setup(options, &error) != 0) {
    fprintf(stderr, "lc_host: %s\n", error.c_str());
    return 1;
  }

  pthread_t thread;
  if (pthread_create(&thread, nullptr, run_linecheck, nullptr) != 0) {
    fprintf(stderr, "lc_host: cannot start linecheck\n");
    return 1;
  }
  pthread_detach(thread);

  // A key or touch normally changes the screen; on a loaded machine its
  // frame may take a while. A wait step may change nothing.
  const long kStepFrameMs = 5000, kWaitFrameMs = 1000;
  settle(0, kStepFrameMs);  // start-up done and the root menu shown
  for (const script_step& s : steps) {
    int before = phone_frames();
    switch (s.action) {
      case STEP_KEY: phone_key(s.a); break;
      case STEP_TOUCH: phone_touch(s.a, s.b); break;
      case STEP_TRACE: phone_trace(s.points); break;
      case STEP_WAIT: std::this_thread::sleep_for(std::chrono::milliseconds(s.a)); break;
    }
    settle(before, s.action == STEP_WAIT ? kWaitFrameMs : kStepFrameMs);
  }

  printf("lc_host: %d frames in %s\n", phone_frames(), options.out_dir.c_str());
  phone_teardown(keep_root);
  fflush(stdout);
  fflush(stderr);
  // linecheck's threads run for ever; leave without tearing them down.
  _exit(phone_frames() > 0 ? 0 : 1);
}
