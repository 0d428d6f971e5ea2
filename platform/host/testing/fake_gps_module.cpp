// A GPS HAL module for tests and the host runner, installed as
// "<root>/system/lib/hw/gps.default.so".
//
// It reads its script from "gps.script" beside the library when the device
// is opened. Script lines (# starts a comment):
//   report 40 40 31.5 ...   one satellite report: the SNR of each satellite
//   interval_ms 1000        real time between reports (default 1000)
//   fail open|init|start|stop
//   no_interface            the device has no interface
// init has its report thread made through the callbacks' create_thread_cb.
// After each start the thread sends the scripted reports in order, each
// between an acquired and a released wake lock, until stop. Every request
// is appended to "gps.requests" beside the library, one line each.
#include <hardware/gps.h>

#include <dlfcn.h>
#include <errno.h>
#include <string.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fake_module_script.h"

namespace {

struct module_state {
  std::mutex mutex;
  std::condition_variable cond;
  GpsCallbacks* callbacks = nullptr;
  bool thread_made = false;
  pthread_t thread;
  bool quit = false;
  unsigned starts = 0;  // raised by every start
  bool started = false;

  std::string dir;
  std::set<std::string> fails;
  bool no_interface = false;
  int interval_ms = 1000;
  std::vector<std::vector<float>> reports;
  std::mutex record_mutex;
};

module_state& state() {
  static module_state s;
  return s;
}

void record(const std::string& line) {
  module_state& s = state();
  append_record(s.record_mutex, s.dir + "/gps.requests", line);
}

void read_script() {
  module_state& s = state();
  s.dir = library_dir();
  s.fails.clear();
  s.reports.clear();
  s.no_interface = false;
  s.interval_ms = 1000;
  auto handle = [&](const std::string& word, std::istringstream& words) {
    std::string arg;
    if (word == "fail" && words >> arg) {
      s.fails.insert(arg);
    } else if (word == "no_interface") {
      s.no_interface = true;
    } else if (word == "interval_ms") {
      words >> s.interval_ms;
    } else if (word == "report") {
      std::vector<float> snrs;
      float snr;
      while (words >> snr) snrs.push_back(snr);
      s.reports.push_back(snrs);
    }
  };
  for_each_script_line(s.dir + "/gps.script", handle);
}

void send_report(const std::vector<float>& snrs) {
  module_state& s = state();
  GpsSvStatus status;
  memset(&status, 0, sizeof(status));
  status.size = sizeof(status);
  status.num_svs = (int)snrs.size() < GPS_MAX_SVS ? (int)snrs.size() : GPS_MAX_SVS;
  for (int i = 0; i < status.num_svs; i++) {
    status.sv_list[i].size = sizeof(GpsSvInfo);
    status.sv_list[i].prn = i + 1;
    status.sv_list[i].snr = snrs[i];
  }
  s.callbacks->acquire_wakelock_cb();
  record("wake_lock acquire");
  record("report " + std::to_string(status.num_svs));
  s.callbacks->sv_status_cb(&status);
  s.callbacks->release_wakelock_cb();
  record("wake_lock release");
}

// The report thread: after each start, the scripted reports until stop.
void report_loop(void*) {
  module_state& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  unsigned served = 0;
  while (!s.quit) {
    s.cond.wait(lock, [&] { return s.quit || (s.started && s.starts != served); });
    if (s.quit) break;
    served = s.starts;
    for (size_t i = 0; i < s.reports.size() && s.started && s.starts == served; i++) {
      if (i > 0) {
        s.cond.wait_for(lock, std::chrono::milliseconds(s.interval_ms),
                        [&] { return s.quit || !s.started || s.starts != served; });
        if (s.quit || !s.started || s.starts != served) break;
      }
      std::vector<float> snrs = s.reports[i];
      lock.unlock();
      send_report(snrs);
      lock.lock();
    }
  }
}

int fake_init(GpsCallbacks* callbacks) {
  module_state& s = state();
  record("init");
  if (s.fails.count("init") || callbacks == nullptr || callbacks->create_thread_cb == nullptr) {
    return -1;
  }
  std::lock_guard<std::mutex> lock(s.mutex);
  s.callbacks = callbacks;
  if (!s.thread_made) {
    s.quit = false;
    s.thread = callbacks->create_thread_cb("fake_gps_reports", report_loop, nullptr);
    s.thread_made = true;
    record("thread made");
  }
  return 0;
}

int fake_start(void) {
  module_state& s = state();
  record("start");
  if (s.fails.count("start")) return -1;
  std::lock_guard<std::mutex> lock(s.mutex);
  s.started = true;
  s.starts++;
  s.cond.notify_all();
  return 0;
}

int fake_stop(void) {
  module_state& s = state();
  record("stop");
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.started = false;
    s.cond.notify_all();
  }
  return s.fails.count("stop") ? -1 : 0;
}

void fake_cleanup(void) {
  module_state& s = state();
  record("cleanup");
  bool join;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quit = true;
    s.started = false;
    s.cond.notify_all();
    join = s.thread_made;
    s.thread_made = false;
  }
  if (join) pthread_join(s.thread, nullptr);
  s.callbacks = nullptr;
}

const GpsInterface g_interface = {sizeof(GpsInterface), fake_init, fake_start, fake_stop,
                                  fake_cleanup};

const GpsInterface* fake_get_interface(struct gps_device_t*) {
  record("get_gps_interface");
  return state().no_interface ? nullptr : &g_interface;
}

int fake_close(struct hw_device_t* device) {
  record("close");
  delete reinterpret_cast<gps_device_t*>(device);
  return 0;
}

int fake_open(const struct hw_module_t* module, const char* id, struct hw_device_t** device) {
  read_script();
  record(std::string("open ") + (id ? id : "(null)"));
  if (state().fails.count("open") || id == nullptr || strcmp(id, GPS_HARDWARE_MODULE_ID) != 0) {
    return -ENODEV;
  }
  gps_device_t* dev = new gps_device_t();
  dev->common.tag = HARDWARE_DEVICE_TAG;
  dev->common.module = const_cast<struct hw_module_t*>(module);
  dev->common.close = fake_close;
  dev->get_gps_interface = fake_get_interface;
  *device = &dev->common;
  return 0;
}

struct hw_module_methods_t g_methods = {fake_open};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) extern struct hw_module_t HAL_MODULE_INFO_SYM;
}
struct hw_module_t HAL_MODULE_INFO_SYM = {
    HARDWARE_MODULE_TAG, 1,       0,   GPS_HARDWARE_MODULE_ID, "Fake GPS module", "linecheck host",
    &g_methods,          nullptr, {0},
};
