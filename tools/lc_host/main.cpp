// linecheck_host: runs linecheck on a simulated phone on this host and writes
// every frame it shows as a PNG file.
//
//   linecheck_host [--out DIR] [--script FILE] [-e STEPS]... [--cases IDS] [--modem]
//                  [--keep-root] [--modem-sim SCRIPT] [--prop KEY=VALUE]... [--put DEVPATH=FILE]...
//
// The program starts as on a phone (start-up, then the root menu); once it
// waits for the operator the script's steps are played one by one, each
// when the program waits again after the one before. Then lc_host exits:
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
  fprintf(f,
          "usage: linecheck_host [--out DIR] [--script FILE] [-e STEPS]... [--cases IDS] "
          "[--modem] [--keep-root]\n"
          "  steps: key NAME|CODE; touch X Y; trace X Y X Y ...; log TEXT; wait MS\n"
          "  (key names: down up power back pass fail next page)\n"
          "  node PATH TEXT; event DEVICE TYPE CODE VALUE; report BYTE\n"
          "  --cases 44,0: PCBA.conf enables only these case ids\n"
          "  --modem-sim SCRIPT: a simulated modem answers on the AT channels (script format in\n"
          "    platform/host/testing/modem_sim.cpp); its commands go to DIR/modem-commands.log\n"
          "  --prop KEY=VALUE: a system property of the phone\n"
          "  --put DEVPATH=FILE: a copy of a host file at a path of the phone\n");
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
  }
  return "?";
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
    switch (s.action) {
      case STEP_KEY:
        mark = phone_log_mark();
        phone_key(s.a);
        break;
      case STEP_TOUCH:
        mark = phone_log_mark();
        phone_touch(s.a, s.b);
        break;
      case STEP_TRACE:
        mark = phone_log_mark();
        if (phone_trace(s.points, kReadyLimitMs) != 0) {
          fprintf(stderr, "lc_host: step %zu (trace): the program did not take the trace\n", i + 1);
          return 1;
        }
        break;
      case STEP_LOG:
        if (phone_wait_log(s.text, mark, kLogLimitMs) != 0) {
          fprintf(stderr, "lc_host: step %zu: no log line \"%s\" within %ld ms\n", i + 1,
                  s.text.c_str(), kLogLimitMs);
          return 1;
        }
        break;
      case STEP_WAIT: std::this_thread::sleep_for(std::chrono::milliseconds(s.a)); break;
      case STEP_NODE: {
        mark = phone_log_mark();
        size_t blank = s.text.find(' ');
        media_node(s.text.substr(0, blank), s.text.substr(blank + 1));
        break;
      }
      case STEP_EVENT:
        mark = phone_log_mark();
        if (media_event(s.text, s.points[0], s.points[1], s.points[2]) != 0) {
          fprintf(stderr, "lc_host: step %zu: no device \"%s\"\n", i + 1, s.text.c_str());
          return 1;
        }
        break;
      case STEP_REPORT:
        mark = phone_log_mark();
        media_report(s.a);
        break;
    }
    if (phone_wait_ready(kReadyLimitMs) != 0) {
      fprintf(stderr, "lc_host: step %zu (%s): the program did not wait for input again\n", i + 1,
              step_name(s));
      return 1;
    }
  }
  return 0;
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
