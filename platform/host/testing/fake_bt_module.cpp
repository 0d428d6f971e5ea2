// A Bluetooth HAL module for tests and the host runner, installed as
// "<root>/system/lib/hw/bluetooth.default.so".
//
// It reads its script from "bluetooth.script" beside the library when the
// device is opened. Script lines (# starts a comment):
//   device AA:BB:CC:DD:EE:FF Name of the device   a report during discovery
//   fail open|init|callouts|enable|disable|start_discovery|cancel_discovery
//   drop adapter_on|adapter_off|discovery_started|discovery_stopped|thread_events
//   no_interface                                   the device has no interface
//   ends_by_itself                                 discovery stops after the reports
// Callbacks run on the module's own thread, started by init: adapter on after
// enable, discovery started and the reports after start_discovery, stopped
// after cancel_discovery, off after disable. A request returns once the
// callbacks it caused have run, so its effects are there when it returns.
// Every request and every callback is appended to "bluetooth.requests"
// beside the library, one line each.
#include <hardware/bluetooth.h>

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fake_module_script.h"

namespace {

struct report {
  std::vector<uint8_t> address;
  std::string name;
};

struct module_state {
  std::mutex mutex;
  std::condition_variable cond;
  std::deque<std::function<void()>> jobs;
  bool busy = false;
  bool stopping = false;
  bool running = false;
  pthread_t worker;
  bt_callbacks_t* callbacks = nullptr;
  bool discovering = false;
  bool stop_queued = false;

  // Script.
  std::string dir;
  std::set<std::string> fails, drops;
  bool no_interface = false;
  bool ends_by_itself = false;
  std::vector<report> reports;
  std::mutex record_mutex;
};

module_state& state() {
  static module_state s;
  return s;
}

void record(const std::string& line) {
  module_state& s = state();
  append_record(s.record_mutex, s.dir + "/bluetooth.requests", line);
}

bool parse_address(const std::string& text, std::vector<uint8_t>* out) {
  unsigned b[6];
  if (sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6) {
    return false;
  }
  out->assign(b, b + 6);
  return true;
}

void read_script() {
  module_state& s = state();
  s.dir = library_dir();
  s.fails.clear();
  s.drops.clear();
  s.reports.clear();
  s.no_interface = s.ends_by_itself = false;
  auto handle = [&](const std::string& word, std::istringstream& words) {
    std::string arg;
    if (word == "fail" && words >> arg) {
      s.fails.insert(arg);
    } else if (word == "drop" && words >> arg) {
      s.drops.insert(arg);
    } else if (word == "no_interface") {
      s.no_interface = true;
    } else if (word == "ends_by_itself") {
      s.ends_by_itself = true;
    } else if (word == "device" && words >> arg) {
      report r;
      if (!parse_address(arg, &r.address)) return;
      std::getline(words >> std::ws, r.name);
      s.reports.push_back(r);
    }
  };
  for_each_script_line(s.dir + "/bluetooth.script", handle);
}

void* worker_main(void*) {
  module_state& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    s.cond.wait(lock, [&] { return s.stopping || !s.jobs.empty(); });
    if (s.jobs.empty()) break;
    std::function<void()> job = std::move(s.jobs.front());
    s.jobs.pop_front();
    s.busy = true;
    lock.unlock();
    job();
    lock.lock();
    s.busy = false;
    s.cond.notify_all();
  }
  return nullptr;
}

// Queues callbacks on the module's thread and, unless called from it, waits
// until every queued callback has run.
void post(std::vector<std::function<void()>> jobs) {
  module_state& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  if (!s.running) return;
  for (auto& job : jobs) s.jobs.push_back(std::move(job));
  s.cond.notify_all();
  if (pthread_equal(pthread_self(), s.worker)) return;
  s.cond.wait(lock, [&] { return s.jobs.empty() && !s.busy; });
}

bool dropped(const char* what) { return state().drops.count(what) != 0; }

int request(const char* name) {
  record(name);
  return state().fails.count(name) ? BT_STATUS_FAIL : BT_STATUS_SUCCESS;
}

std::function<void()> adapter_state(bt_state_t st) {
  return [st] {
    record(std::string("callback adapter_state ") + (st == BT_STATE_ON ? "on" : "off"));
    state().callbacks->adapter_state_changed_cb(st);
  };
}

std::function<void()> discovery_state(bt_discovery_state_t st) {
  return [st] {
    record(std::string("callback discovery ") +
           (st == BT_DISCOVERY_STARTED ? "started" : "stopped"));
    state().callbacks->discovery_state_changed_cb(st);
  };
}

std::function<void()> device_found(const report& r) {
  return [r] {
    char text[18];
    snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", r.address[0], r.address[1],
             r.address[2], r.address[3], r.address[4], r.address[5]);
    record(std::string("callback device_found ") + text);
    std::vector<uint8_t> address = r.address;
    std::string name = r.name;
    bt_property_t props[2] = {
        {BT_PROPERTY_BDNAME, (int)name.size(), &name[0]},
        {BT_PROPERTY_BDADDR, (int)address.size(), address.data()},
    };
    state().callbacks->device_found_cb(2, props);
  };
}

int fake_init(bt_callbacks_t* callbacks) {
  module_state& s = state();
  int status = request("init");
  if (status != BT_STATUS_SUCCESS || callbacks == nullptr) return status;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.running) return BT_STATUS_DONE;
    s.callbacks = callbacks;
    s.stopping = false;
    s.discovering = false;
    if (pthread_create(&s.worker, nullptr, worker_main, nullptr) != 0) return BT_STATUS_NOMEM;
    s.running = true;
  }
  if (!dropped("thread_events")) {
    post({[] {
      record("callback thread_event 0");
      state().callbacks->thread_evt_cb(ASSOCIATE_JVM);
    }});
  }
  return BT_STATUS_SUCCESS;
}

int fake_set_os_callouts(bt_os_callouts_t* callouts) {
  (void)callouts;
  return request("callouts");
}

int fake_enable(bool guest_mode) {
  int status = request(guest_mode ? "enable guest" : "enable");
  if (state().fails.count("enable")) return status;
  if (!dropped("adapter_on")) post({adapter_state(BT_STATE_ON)});
  return BT_STATUS_SUCCESS;
}

int fake_disable(void) {
  int status = request("disable");
  if (status != BT_STATUS_SUCCESS) return status;
  if (!dropped("adapter_off")) post({adapter_state(BT_STATE_OFF)});
  return BT_STATUS_SUCCESS;
}

int fake_set_adapter_property(const bt_property_t* property) {
  char line[96] = "set_adapter_property";
  if (property != nullptr) {
    int value = property->val && property->len > 0 ? *(const uint8_t*)property->val : -1;
    snprintf(line, sizeof(line), "set_adapter_property %d %d %d", property->type, property->len,
             value);
  }
  record(line);
  return BT_STATUS_SUCCESS;
}

int fake_start_discovery(void) {
  module_state& s = state();
  int status = request("start_discovery");
  if (status != BT_STATUS_SUCCESS) return status;
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.discovering = true;
    s.stop_queued = false;
  }
  if (!dropped("discovery_started")) jobs.push_back(discovery_state(BT_DISCOVERY_STARTED));
  if (!dropped("device_found")) {
    for (const report& r : s.reports) jobs.push_back(device_found(r));
  }
  if (s.ends_by_itself) {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stop_queued = true;
    if (!dropped("discovery_stopped")) jobs.push_back(discovery_state(BT_DISCOVERY_STOPPED));
  }
  post(std::move(jobs));
  return BT_STATUS_SUCCESS;
}

int fake_cancel_discovery(void) {
  module_state& s = state();
  int status = request("cancel_discovery");
  if (status != BT_STATUS_SUCCESS) return status;
  {
    // Reports already on their way still arrive; the stop comes after them.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.discovering || s.stop_queued) return BT_STATUS_SUCCESS;
    s.stop_queued = true;
  }
  if (!dropped("discovery_stopped")) post({discovery_state(BT_DISCOVERY_STOPPED)});
  return BT_STATUS_SUCCESS;
}

void fake_cleanup(void) {
  module_state& s = state();
  record("cleanup");
  if (!dropped("thread_events")) {
    post({[] {
      record("callback thread_event 1");
      state().callbacks->thread_evt_cb(DISASSOCIATE_JVM);
    }});
  }
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.running) return;
    s.stopping = true;
    s.cond.notify_all();
  }
  pthread_join(s.worker, nullptr);
  std::lock_guard<std::mutex> lock(s.mutex);
  s.running = false;
  s.jobs.clear();
  s.callbacks = nullptr;
}

const bt_interface_t g_interface = {
    sizeof(bt_interface_t),
    fake_init,
    fake_enable,
    fake_disable,
    fake_cleanup,
    fake_set_adapter_property,
    fake_start_discovery,
    fake_cancel_discovery,
    fake_set_os_callouts,
};

const bt_interface_t* fake_get_interface(void) {
  record("get_bluetooth_interface");
  return state().no_interface ? nullptr : &g_interface;
}

int fake_close(struct hw_device_t* device) {
  record("close");
  delete reinterpret_cast<bluetooth_device_t*>(device);
  return 0;
}

int fake_open(const struct hw_module_t* module, const char* id, struct hw_device_t** device) {
  read_script();
  record(std::string("open ") + (id ? id : "(null)"));
  if (state().fails.count("open") || id == nullptr || strcmp(id, BT_STACK_MODULE_ID) != 0) {
    return -ENODEV;
  }
  bluetooth_device_t* dev = new bluetooth_device_t();
  dev->common.tag = HARDWARE_DEVICE_TAG;
  dev->common.module = const_cast<struct hw_module_t*>(module);
  dev->common.close = fake_close;
  dev->get_bluetooth_interface = fake_get_interface;
  *device = &dev->common;
  return 0;
}

struct hw_module_methods_t g_methods = {fake_open};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) extern struct hw_module_t HAL_MODULE_INFO_SYM;
}
struct hw_module_t HAL_MODULE_INFO_SYM = {
    HARDWARE_MODULE_TAG,
    1,
    0,
    BT_HARDWARE_MODULE_ID,
    "Fake Bluetooth module",
    "linecheck host",
    &g_methods,
    nullptr,
    {0},
};
