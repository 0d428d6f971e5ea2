// linecheck_host: runs linecheck on a simulated phone on this host and writes
// every frame it shows as a PNG file.
//
//   linecheck_host [--out DIR] [--script FILE] [-e STEPS]... [--cases IDS] [--modem]
//                  [--keep-root] [--modem-sim SCRIPT] [--prop KEY=VALUE]... [--put DEVPATH=FILE]...
//
// The program starts as on a phone (start-up, then the root menu); once it
// waits for the operator the script's steps are played one by one: the
// operator's inputs each when the program waits again after the step
// before, the sensors' and the log waits at once. Then lc_host exits:
// 0 when every step ran, 1 when the program stopped waiting for input (a
// step's time bound ran out). Frames go to DIR
// (out/demo/linecheck by default) as frame-0001.png, ...; the program's log
// lines go to DIR/linecheck.log. See script.h for the steps.
#include <dirent.h>
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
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
#include "tools/lc_host/phone_media.h"
#include "tools/lc_host/script.h"

namespace {

// Bounds on the program, far above what a loaded machine or a sanitizer
// build needs: reaching the next operator wait after a step (start-up,
// a five-colour LCD test), and a log line of a log step.
const long kReadyLimitMs = 60000;
const long kLogLimitMs = 60000;

void usage(FILE* f) {
  fprintf(
      f,
      "usage: linecheck_host [--out DIR] [--script FILE] [-e STEPS]... [--cases IDS]\n"
      "                      [--modem] [--keep-root] [--modem-sim SCRIPT] [--prop KEY=VALUE]...\n"
      "                      [--put DEVPATH=FILE]...\n"
      "Runs linecheck on a simulated phone and plays the steps; every frame goes to\n"
      "DIR/frame-NNNN.png (listed with its case or menu in DIR/frames.txt), the log to\n"
      "DIR/linecheck.log.\n"
      "steps (one a line or between semicolons; # starts a comment):\n"
      "  key NAME|CODE             down up power back pass fail next page, or a key code\n"
      "  touch X Y                 tap the screen\n"
      "  trace X Y X Y ...         one finger through the points, lifted afterwards\n"
      "  pinch X1 Y1 X2 Y2 ...     two fingers down at the first pair of points, moved\n"
      "                            through the further pairs; lifted (from the title bar)\n"
      "                            before the next key or touch\n"
      "  node PATH TEXT            rewrite a node of the phone\n"
      "  event DEVICE TYPE CODE VALUE   an input event and a sync (DEVICE: headset)\n"
      "  report BYTE               the voice trigger chip reports BYTE\n"
      "  log TEXT                  wait for a log line holding TEXT\n"
      "  wait MS                   let MS milliseconds pass\n"
      "  input accelerometer X Y Z | input light LUX | input proximity DISTANCE\n"
      "                            the sensor's own input device reports, once a test\n"
      "                            reads it\n"
      "  sensor accelerometer|magnetic|gyroscope X Y Z\n"
      "  sensor light|pressure|proximity V\n"
      "                            the sensors HAL delivers an event (after a log line of\n"
      "                            the test that polls it)\n"
      "  hub ANSWER...             the sensor hub's result node reads these, one a read\n"
      "  Keys, touches, traces, pinches, nodes, events and reports are played once the\n"
      "  program waits for the operator; the other steps at once.\n"
      "  --cases 44,0: PCBA.conf enables only these case ids\n"
      "  --modem-sim SCRIPT: a simulated modem answers on the AT channels (script format in\n"
      "    platform/host/testing/modem_sim.cpp); its commands go to DIR/modem-commands.log\n"
      "  --prop KEY=VALUE: a system property of the phone\n"
      "  --put DEVPATH=FILE: a copy of a host file at a path of the phone, put there after\n"
      "    the phone's own files (it replaces them)\n"
      "  --keep-root: leave the phone's file system in place (its path is printed)\n");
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

// "44,0" -> {44, 0}; false for anything but ids 0..63 between commas.
bool parse_case_ids(const std::string& text, std::vector<int>* ids) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    long id = strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || id < 0 || id > 63) return false;
    ids->push_back((int)id);
  }
  return !ids->empty();
}

const char* step_name(const script_step& s) {
  switch (s.action) {
    case STEP_KEY: return "key";
    case STEP_TOUCH: return "touch";
    case STEP_TRACE: return "trace";
    case STEP_LOG: return "log";
    case STEP_WAIT: return "wait";
    case STEP_NODE: return "node";
    case STEP_EVENT: return "event";
    case STEP_REPORT: return "report";
    case STEP_PINCH: return "pinch";
    case STEP_INPUT: return "input";
    case STEP_SENSOR: return "sensor";
    case STEP_HUB: return "hub";
  }
  return "?";
}

// Waits until the program waits for the operator; fingers a pinch left
// down are lifted first. Returns 0, or 1 after the limit.
int wait_turn(size_t step, const script_step* s) {
  for (bool lifted = true; lifted;) {
    if (phone_wait_ready(kReadyLimitMs) != 0) {
      if (s == nullptr) {
        fprintf(stderr, "lc_host: the program did not wait for input after the last step\n");
      } else {
        fprintf(stderr, "lc_host: step %zu (%s): the program did not wait for input first\n",
                step + 1, step_name(*s));
      }
      return 1;
    }
    lifted = phone_lift_fingers();
  }
  return 0;
}

// Plays the steps; returns 0, or 1 when the program did not come back.
int play(const std::vector<script_step>& steps) {
  if (phone_wait_ready(kReadyLimitMs) != 0) {
    fprintf(stderr, "lc_host: the program never waited for input\n");
    return 1;
  }
  size_t mark = phone_log_mark();
  for (size_t i = 0; i < steps.size(); i++) {
    const script_step& s = steps[i];
    // The operator's inputs wait for the program's turn; the steps for what
    // goes on by itself do not.
    if (script_step_paced(s)) {
      if (wait_turn(i, &s) != 0) return 1;
      mark = phone_log_mark();
    }
    std::string error;
    switch (s.action) {
      case STEP_KEY: phone_key(s.a); break;
      case STEP_TOUCH: phone_touch(s.a, s.b); break;
      case STEP_TRACE:
        if (phone_trace(s.points, kReadyLimitMs) != 0) {
          fprintf(stderr, "lc_host: step %zu (trace): the program did not take the trace\n", i + 1);
          return 1;
        }
        break;
      case STEP_PINCH: phone_pinch(s.points); break;
      case STEP_LOG:
        if (phone_wait_log(s.text, &mark, kLogLimitMs) != 0) {
          fprintf(stderr, "lc_host: step %zu: no log line \"%s\" within %ld ms\n", i + 1,
                  s.text.c_str(), kLogLimitMs);
          return 1;
        }
        break;
      case STEP_WAIT: std::this_thread::sleep_for(std::chrono::milliseconds(s.a)); break;
      case STEP_NODE: {
        size_t blank = s.text.find(' ');
        media_node(s.text.substr(0, blank), s.text.substr(blank + 1));
        break;
      }
      case STEP_EVENT:
        if (media_event(s.text, s.points[0], s.points[1], s.points[2]) != 0) {
          fprintf(stderr, "lc_host: step %zu: no device \"%s\"\n", i + 1, s.text.c_str());
          return 1;
        }
        break;
      case STEP_REPORT: media_report(s.a); break;
      case STEP_INPUT:
        if (phone_input(s.text, s.points, kReadyLimitMs) != 0) {
          fprintf(stderr, "lc_host: step %zu: no test read the %s within %ld ms\n", i + 1,
                  s.text.c_str(), kReadyLimitMs);
          return 1;
        }
        break;
      case STEP_SENSOR:
        if (phone_sensor(s.a, s.values, kReadyLimitMs, &error) != 0) {
          fprintf(stderr, "lc_host: step %zu (sensor %s): %s\n", i + 1, s.text.c_str(),
                  error.c_str());
          return 1;
        }
        break;
      case STEP_HUB: phone_hub(s.points); break;
    }
  }
  return wait_turn(steps.size(), nullptr);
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
    if ((arg == "--out" || arg == "--script" || arg == "-e" || arg == "--cases" ||
         arg == "--modem-sim" || arg == "--prop" || arg == "--put") &&
        i + 1 >= argc) {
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
    } else if (arg == "--cases") {
      if (!parse_case_ids(argv[++i], &options.enabled_cases)) {
        fprintf(stderr, "lc_host: --cases wants ids 0..63 between commas: %s\n", argv[i]);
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
    } else if (arg == "--modem-sim") {
      options.modem_script = argv[++i];
    } else if (arg == "--prop" || arg == "--put") {
      std::string value = argv[++i];
      size_t eq = value.find('=');
      if (eq == 0 || eq == std::string::npos || value.find('\n') != std::string::npos) {
        fprintf(stderr, "lc_host: %s wants NAME=VALUE, not '%s'\n", arg.c_str(), value.c_str());
        return 2;
      }
      if (arg == "--prop") {
        options.properties.push_back(value);
      } else if (value[0] != '/') {
        fprintf(stderr, "lc_host: --put wants an absolute device path\n");
        return 2;
      } else {
        options.files.emplace_back(value.substr(0, eq), value.substr(eq + 1));
      }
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

  int rc = play(steps);
  printf("lc_host: %d frames in %s\n", phone_frames(), options.out_dir.c_str());
  phone_teardown(keep_root);
  fflush(stdout);
  fflush(stderr);
  // linecheck's threads run for ever; leave without tearing them down.
  _exit(rc == 0 && phone_frames() > 0 ? 0 : 1);
}
