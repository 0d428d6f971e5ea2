// The simulated phone: the host layer's fakes put together as one phone,
// frame dumps, the program's log, and the operator-wait bookkeeping the
// runner paces its input by.
#include "tools/lc_host/fake_phone.h"

#include <android/log.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <memory>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "base/config.h"
#include "cases/charge_case.h"
#include "cases/emmc_case.h"
#include "cases/otg_case.h"
#include "cases/panel_nodes.h"
#include "cases/sensor_cali.h"
#include "platform/host/operator_wait.h"
#include "platform/host/testing/fake_commands.h"
#include "platform/host/testing/fake_evdev.h"
#include "platform/host/testing/fake_fb.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fake_sensors.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/modem_sim.h"
#include "platform/host/testing/wait.h"
#include "shell/case_tables.h"
#include "shell/root_menu.h"
#include "tools/lc_host/phone_media.h"
#include "tools/lc_host/png_file.h"

namespace {

const int kRowBytes = PHONE_WIDTH * 4;
const size_t kScreenBytes = (size_t)kRowBytes * PHONE_HEIGHT;

// ---- the program's log ----

// The log file and every line in memory, for the runner's log steps.
struct phone_log {
  std::mutex mutex;
  std::condition_variable grew;
  FILE* file = nullptr;
  std::vector<std::string> lines;
  std::vector<long> key_waits;  // the wait state's key waits when each line was written
  // The menu rows and cases the program is in, innermost last, as its
  // "select menu" and auto-test lines tell: what each frame belongs to.
  std::vector<std::string> open_rows;
};
phone_log g_log;

long key_waits_now();

// Title of the auto test's case `id`.
std::string auto_case_title(int id) {
  for (int i = 0; i < AUTO_TEST_ROWS; i++) {
    if ((int)case_row_case(&auto_test_table[i]) == id) return auto_test_table[i].title;
  }
  return "case " + std::to_string(id);
}

// Follows the rows the program enters and leaves: "select menu = <T>"
// enters T, "select menu = <T> consume time ..." (or "total time") leaves
// it, an auto test's "mmitest Do id=N" enters case N.
void follow_rows_locked(const std::string& line) {
  std::vector<std::string>& rows = g_log.open_rows;
  const std::string select = "mmitest select menu = <";
  size_t at = line.find(select);
  if (at != std::string::npos) {
    std::string rest = line.substr(at + select.size());
    size_t end = rest.find("> consume time");
    if (end == std::string::npos) end = rest.find("> total time");
    if (end != std::string::npos) {
      std::string title = rest.substr(0, end);
      for (size_t i = rows.size(); i-- > 0;) {
        if (rows[i] == title) {
          rows.resize(i);
          break;
        }
      }
    } else if (!rest.empty() && rest.back() == '>') {
      rows.push_back(rest.substr(0, rest.size() - 1));
    }
    return;
  }
  for (const char* start : {"mmitest Do id=", "mmitest Do, id="}) {
    at = line.find(start);
    if (at != std::string::npos) {
      rows.push_back(auto_case_title(atoi(line.c_str() + at + strlen(start))));
      return;
    }
  }
}

void log_line(const std::string& text) {
  std::string line = text;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  std::lock_guard<std::mutex> lock(g_log.mutex);
  if (g_log.file != nullptr) {
    fprintf(g_log.file, "%s\n", line.c_str());
    fflush(g_log.file);
  }
  follow_rows_locked(line);
  g_log.lines.push_back(std::move(line));
  g_log.key_waits.push_back(key_waits_now());
  g_log.grew.notify_all();
}

// What the screen shown now belongs to: the innermost row the program is
// in, without its "> ", or the root menu's title.
std::string current_row_label() {
  std::lock_guard<std::mutex> lock(g_log.mutex);
  std::string label = g_log.open_rows.empty() ? ROOT_MENU_TITLE : g_log.open_rows.back();
  if (label.compare(0, 2, "> ") == 0) label.erase(0, 2);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  while (!label.empty() && (label[0] == '*' || label[0] == ' ')) label.erase(0, 1);
  return label;
}

void liblog_to_file(const struct __android_logger_data* data, const char* message) {
  log_line(std::string(data->tag ? data->tag : "") + ": " + (message ? message : ""));
}

// ---- operator waits ----

// What the runner knows of the program's progress through its input, all
// under one lock:
// - written/read: bytes of input events played and taken by the program;
// - input_waits: polls of the input thread, each after the events before it
//   were handled (keys queued); input_waits_at_last_read notes the count at
//   the last read, so a higher count means the last event was handled;
// - key_waits: key waits that found the queue empty; key_waits_at_input_wait
//   notes the count at the last input poll, so a higher count is a wait that
//   began after every key of the input was queued, and found them taken.
struct wait_state {
  std::mutex mutex;
  std::condition_variable changed;
  long written = 0;
  long read = 0;
  long input_waits = 0;
  long input_waits_at_last_read = 0;
  long key_waits = 0;
  long key_waits_at_input_wait = 0;
  // Key waits counted when the log line of the last log step was written:
  // the program is ready again only with a wait that began after it.
  long key_waits_at_log_line = 0;

  bool ready_locked() const {
    return read == written && input_waits > input_waits_at_last_read &&
           key_waits > key_waits_at_input_wait && key_waits > key_waits_at_log_line;
  }
};
wait_state g_wait;

long key_waits_now() {
  std::lock_guard<std::mutex> lock(g_wait.mutex);
  return g_wait.key_waits;
}

void on_operator_wait(enum operator_wait_kind kind) {
  std::lock_guard<std::mutex> lock(g_wait.mutex);
  if (kind == OPERATOR_WAIT_KEY) {
    g_wait.key_waits++;
  } else {
    g_wait.input_waits++;
    g_wait.key_waits_at_input_wait = g_wait.key_waits;
  }
  g_wait.changed.notify_all();
}

// An input device that tells the wait state what the program read. Every
// open descriptor reads its own copy of the events (the input thread and a
// touch test read the touch screen side by side); what counts as read is
// the most any one descriptor has read. Counts are offsets in the device's
// stream of events: a descriptor opened later starts at the offset of its
// opening, so that it never counts events it was not sent.
class PhoneInput : public hosttest::FakeEvdev {
 public:
  int open(const std::string& host_path, int flags) override {
    // Under the lock the events are sent with: the opening lies between two
    // plays.
    std::lock_guard<std::mutex> lock(g_wait.mutex);
    int fd = FakeEvdev::open(host_path, flags);
    if (fd >= 0) read_by_fd_[fd] = written_;
    return fd;
  }
  void closed(int fd) override {
    FakeEvdev::closed(fd);
    std::lock_guard<std::mutex> lock(g_wait.mutex);
    read_by_fd_.erase(fd);
  }
  ssize_t read(int fd, void* buf, size_t count) override {
    ssize_t n = FakeEvdev::read(fd, buf, count);
    if (n > 0) {
      std::lock_guard<std::mutex> lock(g_wait.mutex);
      long& mine = read_by_fd_[fd];
      mine += n;
      // Only the first reader of an event moves the count on; a slower
      // reader catching up does not make the program busy again.
      if (mine > most_read_) {
        g_wait.read += mine - most_read_;
        most_read_ = mine;
        g_wait.input_waits_at_last_read = g_wait.input_waits;
        g_wait.changed.notify_all();
      }
    }
    return n;
  }

  // Plays events; the wait state counts them before the program can read.
  void play(const std::vector<input_event>& events) {
    std::lock_guard<std::mutex> lock(g_wait.mutex);
    long n = (long)(events.size() * sizeof(input_event));
    g_wait.written += n;
    written_ += n;
    for (const input_event& ev : events) send_bytes(&ev, sizeof(ev));
  }

 private:
  std::map<int, long> read_by_fd_;  // under g_wait.mutex
  long written_ = 0;                // under g_wait.mutex
  long most_read_ = 0;              // under g_wait.mutex
};

input_event event(int type, int code, int value) {
  input_event ev;
  memset(&ev, 0, sizeof(ev));
  ev.type = (uint16_t)type;
  ev.code = (uint16_t)code;
  ev.value = value;
  return ev;
}

// ---- the sensors' own devices ----

// A sensor's input device (accelerometer, light, proximity). Besides the
// input thread, which opens every device at start-up and ignores these, a
// sensor test finds it by name and reads it through a descriptor it set
// non-blocking: that descriptor is the test's, and the one the runner
// waits on.
class SensorInput : public hosttest::FakeEvdev {
 public:
  int ioctl(int fd, unsigned long request, void* arg) override {
    int rc = FakeEvdev::ioctl(fd, request, arg);
    if (rc >= 0 && _IOC_TYPE(request) == 'E' && _IOC_NR(request) == 0x06) {
      std::lock_guard<std::mutex> lock(mutex_);
      named_[fd] = 0;
      changed_.notify_all();
    }
    return rc;
  }
  ssize_t read(int fd, void* buf, size_t count) override {
    ssize_t n = FakeEvdev::read(fd, buf, count);
    if (n > 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = named_.find(fd);
      if (it != named_.end()) it->second += n;
      changed_.notify_all();
    }
    return n;
  }
  void closed(int fd) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      named_.erase(fd);
      changed_.notify_all();
    }
    FakeEvdev::closed(fd);
  }

  // Once a test reads the device, sends the events and waits until it has
  // read them or closed the device. Returns 0, or -1 after limit_ms.
  int play(const std::vector<input_event>& events, long limit_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    std::unique_lock<std::mutex> lock(mutex_);
    int reader = -1;
    // The flag set on the descriptor is not announced; it is looked at
    // again every few milliseconds.
    while ((reader = test_reader_locked()) < 0) {
      if (changed_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                           std::chrono::milliseconds(5))) ==
              std::cv_status::timeout &&
          std::chrono::steady_clock::now() >= deadline) {
        return -1;
      }
    }
    long want = named_[reader] + (long)(events.size() * sizeof(input_event));
    for (const input_event& ev : events) send_bytes(&ev, sizeof(ev));
    // A test that has what it wanted closes the device without reading the
    // rest: that ends the step too.
    bool done = changed_.wait_until(lock, deadline, [&] {
      auto it = named_.find(reader);
      return it == named_.end() || it->second >= want;
    });
    return done ? 0 : -1;
  }

 private:
  int test_reader_locked() const {
    for (const auto& r : named_) {
      int flags = fcntl(r.first, F_GETFL);
      if (flags >= 0 && (flags & O_NONBLOCK)) return r.first;
    }
    return -1;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<int, long> named_;  // descriptors that asked the name: bytes read
};

// The accelerometer chip's control node: three axes, and the flag it is set.
class AccelChip : public hosttest::FakeNode {
 public:
  int ioctl(int, unsigned long request, void* arg) override {
    if (request == kGetAxes) {
      *static_cast<int*>(arg) = 3;
      return 0;
    }
    if (request == kSetFtFlag) return 0;
    errno = ENOTTY;
    return -1;
  }

 private:
  static const unsigned long kGetAxes = 0x80044D27;
  static const unsigned long kSetFtFlag = 0x40044D40;
};

// The sensor hub's calibration nodes: the commands written go to the log and
// to hub-commands.txt of the output folder; the result node reads the
// queued answers, one a read, and nothing once they are used up.
class SensorHub {
 public:
  class Commands : public hosttest::FakeNode {
   public:
    explicit Commands(SensorHub* hub) : hub_(hub) {}
    ssize_t write(int, const void* buf, size_t count) override {
      hub_->command(std::string(static_cast<const char*>(buf), count));
      return (ssize_t)count;
    }

   private:
    SensorHub* hub_;
  };
  class Result : public hosttest::FakeNode {
   public:
    explicit Result(SensorHub* hub) : hub_(hub) {}
    ssize_t read(int, void* buf, size_t count) override {
      std::string answer = hub_->next_answer();
      size_t n = std::min(answer.size(), count);
      memcpy(buf, answer.data(), n);
      return (ssize_t)n;
    }

   private:
    SensorHub* hub_;
  };

  explicit SensorHub(const std::string& record) : record_(record) {}
  void answer(const std::vector<int>& answers) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int a : answers) answers_.push_back(std::to_string(a));
  }

 private:
  void command(const std::string& text);
  std::string next_answer() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (answers_.empty()) return "";
    std::string a = answers_.front();
    answers_.pop_front();
    return a;
  }

  std::mutex mutex_;
  std::deque<std::string> answers_;
  std::string record_;
};

void SensorHub::command(const std::string& text) {
  log_line("lc_host: sensor hub command: " + text);
  std::lock_guard<std::mutex> lock(mutex_);
  FILE* f = fopen(record_.c_str(), "ae");
  if (f != nullptr) {
    fprintf(f, "%s\n", text.c_str());
    fclose(f);
  }
}

// ---- the phone ----

// Matches the "goodix_ts" fragment the touch tests look for.
const char kTouchName[] = "lc_host goodix_ts";
// The sensors' input devices, as PCBA.conf names them.
const char kAccelerometerName[] = "mxc400x";
const char kLightName[] = "lc_host-light";
const char kProximityName[] = "lc_host-proximity";

struct phone {
  std::unique_ptr<hosttest::FixtureRoot> root;
  std::unique_ptr<hosttest::FakeKernel> kernel;
  std::unique_ptr<hosttest::FakeCommands> commands;
  std::unique_ptr<hosttest::ModemSimulator> modem;
  std::shared_ptr<hosttest::FakeFramebuffer> fb;
  std::shared_ptr<PhoneInput> keys;
  std::shared_ptr<PhoneInput> touch;
  std::string out;
  const uint8_t* fb_view = nullptr;  // the runner's own mapping of the screen memory
  int tracking_id = 1;
  // Frame names and what each belongs to (frames.txt), under g_frame_mutex.
  FILE* frame_list = nullptr;
  std::unique_ptr<hosttest::FakeSensors> sensors;
  std::map<std::string, std::shared_ptr<SensorInput>> sensor_inputs;  // by kind
  std::shared_ptr<SensorHub> hub;
  // Two fingers a pinch left down, and where.
  bool fingers_down = false;
  int finger_x[2] = {0, 0};
};
phone g_phone;

// Held while a frame is written; tear-down takes it for good, so the
// program never leaves a half-written frame behind.
std::mutex g_frame_mutex;
int g_shows = 0;  // under g_frame_mutex
std::atomic<int> g_frames{0};

void write_frame(int screen) {
  std::lock_guard<std::mutex> lock(g_frame_mutex);
  // The first pan is the driver's start-up, not a frame of the program.
  if (g_shows++ == 0) return;
  int n = g_frames + 1;
  char name[64];
  snprintf(name, sizeof(name), "/frame-%04d.png", n);
  if (png_write_rgbx(g_phone.out + name, g_phone.fb_view + (size_t)screen * kScreenBytes,
                     PHONE_WIDTH, PHONE_HEIGHT, kRowBytes) != 0) {
    fprintf(stderr, "lc_host: cannot write %s%s\n", g_phone.out.c_str(), name);
  }
  if (g_phone.frame_list != nullptr) {
    fprintf(g_phone.frame_list, "%s\t%s\n", name + 1, current_row_label().c_str());
    fflush(g_phone.frame_list);
  }
  g_frames = n;
}

// The panel's sysfs nodes: both backlights with their maxima, the three LEDs
// and the vibrator, as plain files the panel tests write to.
void write_panel_nodes(const hosttest::FixtureRoot& root) {
  static const struct {
    const char* path;
    const char* content;
  } nodes[] = {
      {LCD_BACKLIGHT_MAX, "255\n"},
      {LCD_BACKLIGHT, "128\n"},
      {KEY_BACKLIGHT_MAX, "255\n"},
      {KEY_BACKLIGHT, "0\n"},
      {LED_RED, "0\n"},
      {LED_GREEN, "0\n"},
      {LED_BLUE, "0\n"},
      {VIBRATOR_ENABLE, "0\n"},
  };
  for (const auto& node : nodes) root.write(node.path, node.content);
}

// A battery's charging current: readings around 400 mA, one a read.
class ChargingCurrent : public hosttest::FakeNode {
 public:
  ssize_t read(int, void* buf, size_t count) override {
    static const char* const kReadings[] = {"396", "412", "403", "388", "421", "399", "405"};
    std::string v = kReadings[next_++ % (sizeof(kReadings) / sizeof(kReadings[0]))];
    size_t n = v.size() < count ? v.size() : count;
    memcpy(buf, v.data(), n);
    return (ssize_t)n;
  }

 private:
  std::atomic<unsigned> next_{0};
};

// The charger, battery, flash, OTG port, memory card and fingerprint sensor
// of the power and storage tests: a USB charger with a healthy battery, a
// 14.56 GB flash, a typeC port in host role with a 7633 MB USB disk, a 16 MB
// card whose file system is the folder /card, and the factory library of the
// fingerprint sensor.
void write_power_nodes(const hosttest::FixtureRoot& root, hosttest::FakeKernel& kernel) {
  static const struct {
    const char* path;
    const char* content;
  } nodes[] = {
      {CHARGE_HEALTH, "Good\n"},
      {CHARGE_USB_ONLINE, "1\n"},
      {CHARGE_AC_ONLINE, "0\n"},
      {CHARGE_BATTERY_VOLTAGE, "3987\n"},
      {CHARGE_CHARGER_VOLTAGE, "5021\n"},
      {CHARGE_FGU_CURRENT, "402\n"},
      {EMMC_SIZE, "30535680\n"},
      {OTG_TYPEC_ENABLE, "enable\n"},
      {OTG_TYPEC_STATUS, "host\n"},
      {OTG_UDISK_SIZE, "15633408\n"},
      {"/sys/block/mmcblk1/size", "32768\n"},
  };
  for (const auto& node : nodes) root.write(node.path, node.content);
  root.write(CHARGE_STOP, std::string("1\0", 2));
  kernel.add(CHARGE_CURRENT, std::make_shared<ChargingCurrent>());
  kernel.add_card("/dev/block/mmcblk1p1", "/card");
  root.mkdirs("/storage/sdcard0");
  setenv("EXTERNAL_STORAGE", "/storage/sdcard0", 1);
  std::ifstream library(LC_HOST_FACTORYLIB, std::ios::binary);
  std::ostringstream bytes;
  bytes << library.rdbuf();
  root.write("/system/lib/libfactorylib.so", bytes.str());
}

// The sensors HAL (the fake sensors module with the phone's sensor list; its
// events come from the script's sensor steps), the accelerometer, light and
// proximity sensors' own input devices from /dev/input/event2 on, the
// accelerometer chip's node and the sensor hub's calibration nodes.
void install_sensors(hosttest::FakeKernel& kernel) {
  phone& p = g_phone;
  p.sensors.reset(new hosttest::FakeSensors());
  p.sensors->script(
      "sensor 1 1 Accelerometer Sensor\n"
      "sensor 2 2 Magnetic field Sensor\n"
      "sensor 4 4 Gyroscope Sensor\n"
      "sensor 5 5 Light Sensor\n"
      "sensor 6 6 Pressure Sensor\n"
      "sensor 8 8 Proximity Sensor\n");
  static const struct {
    const char* kind;
    const char* name;
  } inputs[] = {
      {"accelerometer", kAccelerometerName},
      {"light", kLightName},
      {"proximity", kProximityName},
  };
  int n = 2;
  for (const auto& in : inputs) {
    auto dev = std::make_shared<SensorInput>();
    dev->set_name(in.name);
    kernel.add("/dev/input/event" + std::to_string(n++), dev);
    p.sensor_inputs[in.kind] = dev;
  }
  kernel.add("/dev/mxc400x", std::make_shared<AccelChip>());
  remove((p.out + "/hub-commands.txt").c_str());
  p.hub = std::make_shared<SensorHub>(p.out + "/hub-commands.txt");
  kernel.add(SENSOR_CALI_CMD, std::make_shared<SensorHub::Commands>(p.hub.get()));
  kernel.add(SENSOR_CALI_DATA, std::make_shared<SensorHub::Result>(p.hub.get()));
}

// The radios: the fake Bluetooth and GPS modules with their scripts, the
// wake lock files and the fake supplicant's script. Bluetooth finds two
// devices before its discovery stops, GPS hears more satellites each second
// until four are in view, one clearly, and WiFi finds three access points.
void write_radio_files(const hosttest::FixtureRoot& root) {
  static const struct {
    const char* library;
    const char* id;
    const char* script;
  } modules[] = {
      {LC_HOST_BT_MODULE, "bluetooth",
       "device 5C:F3:70:21:8A:01 Bench headset\n"
       "device 00:1A:7D:DA:71:13 Line scanner\n"},
      {LC_HOST_GPS_MODULE, "gps",
       "interval_ms 1000\n"
       "report 22\n"
       "report 22 27\n"
       "report 22 27 31\n"
       "report 22 27 31 38\n"},
  };
  for (const auto& m : modules) {
    std::ifstream library(m.library, std::ios::binary);
    std::ostringstream bytes;
    bytes << library.rdbuf();
    root.write(std::string("/system/lib/hw/") + m.id + ".default.so", bytes.str());
    root.write(std::string("/system/lib/hw/") + m.id + ".script", m.script);
  }
  root.write("/sys/power/wake_lock", "");
  root.write("/sys/power/wake_unlock", "");
  root.write("/data/misc/wifi/supplicant.script",
             "ap 5c:f3:70:21:8a:10 2412 -41 [WPA2-PSK-CCMP][ESS] Line 3 bench\n"
             "ap 00:1a:7d:da:71:20 5180 -58 [WPA2-PSK-CCMP][ESS] Factory guest\n"
             "ap 00:1a:7d:da:71:31 2437 -67 [ESS] Test AP\n");
}

// Every case id some table offers a row for.
std::set<int> ids_with_a_case() {
  std::set<int> ids;
  auto add = [&ids](const case_row* table, int rows) {
    for (int i = 0; i < rows; i++) ids.insert((int)case_row_case(&table[i]));
  };
  add(auto_test_table, AUTO_TEST_ROWS);
  add(single_test_table, SINGLE_TEST_ROWS);
  add(proposed_table, PROPOSED_ROWS);
  add(pretest_table, PRETEST_ROWS);
  return ids;
}

// ---- modem control service ----

void serve_modem_control() {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  const char name[] = "control_modem";
  memcpy(addr.sun_path + 1, name, sizeof(name) - 1);
  socklen_t len = (socklen_t)(offsetof(struct sockaddr_un, sun_path) + sizeof(name));
  if (fd < 0 || bind(fd, (struct sockaddr*)&addr, len) != 0 || listen(fd, 1) != 0) {
    fprintf(stderr, "lc_host: cannot serve control_modem: %s\n", strerror(errno));
    return;
  }
  int c = accept(fd, nullptr, nullptr);
  if (c >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    (void)!send(c, "Modem Alive", 11, MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    close(c);
  }
  close(fd);
}

int build_phone(const phone_options& options) {
  phone& p = g_phone;
  p.root.reset(new hosttest::FixtureRoot());
  const hosttest::FixtureRoot& root = *p.root;

  std::string cmdline = "console=ttyS1,115200n8 androidboot.hardware=velmora";
  if (options.modem_wait) cmdline += " modem=shutdown";
  root.write("/proc/cmdline", cmdline + "\n");
  root.write(PCBA_CONFIG_PATH, phone_config(options.enabled_cases));
  std::string props = "persist.modem.l.enable=1\n";
  for (const std::string& prop : options.properties) props += prop + "\n";
  root.write("/default.prop", props);
  write_panel_nodes(root);
  root.mkdirs("/productinfo");
  root.mkdirs("/data/trelog");

  // The kernel fake reads the device root when it is made: after the root.
  p.kernel.reset(new hosttest::FakeKernel());
  hosttest::FakeFbConfig fb;
  fb.xres = PHONE_WIDTH;
  fb.yres = PHONE_HEIGHT;
  fb.screens = 2;
  p.fb = hosttest::FakeFramebuffer::install(*p.kernel, fb);
  if (!p.fb) return -1;
  int fd = open(p.fb->file().c_str(), O_RDONLY | O_CLOEXEC);
  void* view = fd < 0 ? MAP_FAILED : mmap(nullptr, 2 * kScreenBytes, PROT_READ, MAP_SHARED, fd, 0);
  if (fd >= 0) close(fd);
  if (view == MAP_FAILED) return -1;
  p.fb_view = static_cast<const uint8_t*>(view);
  p.fb->set_on_show(write_frame);
  write_power_nodes(root, *p.kernel);
  write_radio_files(root);

  // A plain key device (no name, no axes) and a named touch screen.
  p.keys = std::make_shared<PhoneInput>();
  p.kernel->add("/dev/input/event0", p.keys);
  p.touch = std::make_shared<PhoneInput>();
  p.touch->set_name(kTouchName);
  p.touch->set_touch_range(PHONE_WIDTH, PHONE_HEIGHT);
  p.kernel->add("/dev/input/event1", p.touch);
  install_sensors(*p.kernel);

  // Mounts are recorded in the log and in mounts.txt of the output folder;
  // the kernel fake makes the card's (in the fake only).
  p.kernel->set_on_mount([](const std::string& mount) {
    log_line("lc_host: mount: " + mount);
    std::lock_guard<std::mutex> lock(g_log.mutex);
    FILE* f = fopen((g_phone.out + "/mounts.txt").c_str(), "ae");
    if (f != nullptr) {
      fprintf(f, "%s\n", mount.c_str());
      fclose(f);
    }
  });

  // The simulated modem chains its table on the kernel fake's.
  if (!options.modem_script.empty()) {
    p.modem.reset(new hosttest::ModemSimulator());
    p.modem->set_log_file(g_phone.out + "/modem-commands.log");
    std::string why;
    if (p.modem->load_script(options.modem_script, &why) != 0) {
      throw std::runtime_error("modem script: " + why);
    }
  }

  p.commands.reset(new hosttest::FakeCommands());
  p.commands->set_on_command(
      [](const std::string& command) { log_line("lc_host: not run: " + command); });
  // Last: the headset's key device takes the first free event number.
  std::string media_error;
  if (media_setup(root, *p.kernel, p.out, &media_error) != 0) {
    fprintf(stderr, "lc_host: %s\n", media_error.c_str());
    return -1;
  }
  // The user's files last, so that they replace the phone's own.
  for (const auto& f : options.files) {
    std::ifstream in(f.second, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read " + f.second);
    root.write(f.first, content.str());
  }
  operator_wait_set_listener(on_operator_wait);
  // Relative device paths (typeA OTG nodes) are the phone's, as on a phone
  // whose program runs in /.
  if (chdir(root.root().c_str()) != 0) return -1;
  return 0;
}

}  // namespace

std::string phone_config(const std::vector<int>& enabled_cases) {
  std::set<int> enabled(enabled_cases.begin(), enabled_cases.end());
  if (enabled.empty()) enabled = ids_with_a_case();
  std::string conf = "# Simulated phone of the host runner\n";
  for (int id = 0; id < CASE_COUNT; id++) {
    conf += std::to_string(id) + "\t" + (enabled.count(id) ? "1" : "0") + "\tcase" +
            std::to_string(id) + "\n";
  }
  conf += "key\tPower\t116\nkey\tVolumeUp\t115\nkey\tVolumeDown\t114\n";
  // Input devices the touch and sensor tests read directly.
  conf += "sensor\tTs\t" + std::string(kTouchName) + "\n";
  conf += "sensor\tAcc\t" + std::string(kAccelerometerName) + "\nsensor\tLux\t" + kLightName +
          "\nsensor\tPxy\t" + kProximityName + "\n";
  return conf;
}

int make_dirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); i++) {
    if (i == path.size() || path[i] == '/') {
      if (mkdir(path.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST) return -1;
    }
  }
  return 0;
}

int phone_setup(const phone_options& options, std::string* error) {
  // The program runs in the phone's root (typeA OTG nodes are relative), so
  // the output folder is made absolute first.
  g_phone.out = options.out_dir;
  if (g_phone.out.empty() || g_phone.out[0] != '/') {
    char* cwd = getcwd(nullptr, 0);
    if (cwd != nullptr) g_phone.out = std::string(cwd) + "/" + g_phone.out;
    free(cwd);
  }
  std::string log_path = g_phone.out + "/linecheck.log";
  g_log.file = fopen(log_path.c_str(), "we");
  if (g_log.file == nullptr) {
    *error = log_path + ": " + strerror(errno);
    return -1;
  }
  std::string list_path = g_phone.out + "/frames.txt";
  g_phone.frame_list = fopen(list_path.c_str(), "we");
  if (g_phone.frame_list == nullptr) {
    *error = list_path + ": " + strerror(errno);
    return -1;
  }
  __android_log_set_logger(liblog_to_file);
  __android_log_set_minimum_priority(ANDROID_LOG_VERBOSE);

  try {
    if (build_phone(options) != 0) {
      *error = "cannot set up the framebuffer: " + std::string(strerror(errno));
      return -1;
    }
  } catch (const std::exception& e) {
    *error = std::string("cannot build the phone: ") + e.what();
    return -1;
  }
  if (options.modem_wait) std::thread(serve_modem_control).detach();
  return 0;
}

void phone_teardown(bool keep) {
  g_frame_mutex.lock();  // never released: the process ends after this
  if (g_phone.root) {
    if (keep) {
      printf("lc_host: fixture root kept at %s\n", g_phone.root->root().c_str());
    } else {
      g_phone.root->remove_tree();
    }
  }
  std::lock_guard<std::mutex> lock(g_log.mutex);
  if (g_log.file != nullptr) fflush(g_log.file);
}

void phone_key(int code) {
  g_phone.keys->play({event(EV_KEY, code, 1), event(EV_SYN, SYN_REPORT, 0), event(EV_KEY, code, 0),
                      event(EV_SYN, SYN_REPORT, 0)});
}

int phone_trace(const std::vector<int>& points, long limit_ms) {
  int id = g_phone.tracking_id++;
  std::vector<input_event> moves = {event(EV_ABS, ABS_MT_TRACKING_ID, id)};
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    moves.push_back(event(EV_ABS, ABS_MT_POSITION_X, points[i]));
    moves.push_back(event(EV_ABS, ABS_MT_POSITION_Y, points[i + 1]));
    moves.push_back(event(EV_SYN, SYN_REPORT, 0));
  }
  g_phone.touch->play(moves);
  int rc = phone_wait_ready(limit_ms);
  // A test worker reads the moves beside the input thread: give it a moment
  // to finish with them before the lift empties the key queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  g_phone.touch->play({event(EV_ABS, ABS_MT_TRACKING_ID, -1), event(EV_SYN, SYN_REPORT, 0)});
  return rc;
}

void phone_touch(int x, int y) {
  int id = g_phone.tracking_id++;
  g_phone.touch->play({event(EV_ABS, ABS_MT_TRACKING_ID, id), event(EV_ABS, ABS_MT_POSITION_X, x),
                       event(EV_ABS, ABS_MT_POSITION_Y, y), event(EV_SYN, SYN_REPORT, 0),
                       event(EV_ABS, ABS_MT_TRACKING_ID, -1), event(EV_SYN, SYN_REPORT, 0)});
}

int phone_wait_ready(long limit_ms) {
  {
    std::unique_lock<std::mutex> lock(g_wait.mutex);
    if (!g_wait.changed.wait_for(lock, std::chrono::milliseconds(limit_ms),
                                 [] { return g_wait.ready_locked(); })) {
      return -1;
    }
  }
  // Frames of other threads (a blinking LED) may be on their way to disk.
  std::lock_guard<std::mutex> frames(g_frame_mutex);
  return 0;
}

size_t phone_log_mark(void) {
  std::lock_guard<std::mutex> lock(g_log.mutex);
  return g_log.lines.size();
}

int phone_wait_log(const std::string& text, size_t* mark, long limit_ms) {
  std::unique_lock<std::mutex> lock(g_log.mutex);
  size_t from = *mark;
  bool found = g_log.grew.wait_for(lock, std::chrono::milliseconds(limit_ms), [&] {
    for (; from < g_log.lines.size(); from++) {
      if (g_log.lines[from].find(text) != std::string::npos) return true;
    }
    return false;
  });
  if (!found) return -1;
  *mark = from + 1;
  // A wait that began before the line (the screen that logged it) does not
  // make the program ready for the next step.
  long waits = g_log.key_waits[from];
  lock.unlock();
  std::lock_guard<std::mutex> wait_lock(g_wait.mutex);
  if (waits > g_wait.key_waits_at_log_line) g_wait.key_waits_at_log_line = waits;
  return 0;
}

int phone_frames(void) { return g_frames.load(); }

void phone_pinch(const std::vector<int>& points) {
  phone& p = g_phone;
  // Finger n is slot n; the first frame puts both down.
  std::vector<input_event> frames;
  for (size_t i = 0; i + 3 < points.size(); i += 4) {
    for (int finger = 0; finger < 2; finger++) {
      frames.push_back(event(EV_ABS, ABS_MT_SLOT, finger));
      if (i == 0) frames.push_back(event(EV_ABS, ABS_MT_TRACKING_ID, p.tracking_id++));
      frames.push_back(event(EV_ABS, ABS_MT_POSITION_X, points[i + 2 * finger]));
      frames.push_back(event(EV_ABS, ABS_MT_POSITION_Y, points[i + 2 * finger + 1]));
      p.finger_x[finger] = points[i + 2 * finger];
    }
    frames.push_back(event(EV_SYN, SYN_REPORT, 0));
  }
  p.touch->play(frames);
  p.fingers_down = true;
}

bool phone_lift_fingers(void) {
  phone& p = g_phone;
  if (!p.fingers_down) return false;
  // The lift presses the button under the first finger: first both go up
  // into the title bar, where there is none.
  const int title_y = 35;
  std::vector<input_event> frames;
  for (int finger = 0; finger < 2; finger++) {
    frames.push_back(event(EV_ABS, ABS_MT_SLOT, finger));
    frames.push_back(event(EV_ABS, ABS_MT_POSITION_X, p.finger_x[finger]));
    frames.push_back(event(EV_ABS, ABS_MT_POSITION_Y, title_y));
  }
  frames.push_back(event(EV_SYN, SYN_REPORT, 0));
  for (int finger = 1; finger >= 0; finger--) {
    frames.push_back(event(EV_ABS, ABS_MT_SLOT, finger));
    frames.push_back(event(EV_ABS, ABS_MT_TRACKING_ID, -1));
  }
  frames.push_back(event(EV_SYN, SYN_REPORT, 0));
  p.touch->play(frames);
  p.fingers_down = false;
  return true;
}

int phone_input(const std::string& kind, const std::vector<int>& values, long limit_ms) {
  auto it = g_phone.sensor_inputs.find(kind);
  if (it == g_phone.sensor_inputs.end()) return -1;
  std::vector<input_event> events;
  if (kind == "accelerometer") {
    for (int axis = 0; axis < 3; axis++)
      events.push_back(event(EV_ABS, ABS_X + axis, values[axis]));
  } else {
    events.push_back(event(EV_ABS, kind == "light" ? ABS_MISC : ABS_DISTANCE, values[0]));
  }
  events.push_back(event(EV_SYN, SYN_REPORT, 0));
  return it->second->play(events, limit_ms);
}

int phone_sensor(int type, const std::vector<float>& values, long limit_ms, std::string* error) {
  const hosttest::FakeSensors& sensors = *g_phone.sensors;
  if (!sensors.is_loaded()) {
    *error = "the sensors HAL is not open";
    return -1;
  }
  float v[3] = {0, 0, 0};
  for (size_t i = 0; i < values.size() && i < 3; i++) v[i] = values[i];
  sensors.push(type, v[0], v[1], v[2]);
  // The module hands batches over as it is polled and says nothing: it is
  // asked until it has none left.
  if (!hosttest::poll_until([&] { return sensors.pending() <= 0; },
                            std::chrono::milliseconds(limit_ms))) {
    *error = "the HAL was not polled for the event";
    return -1;
  }
  return 0;
}

void phone_hub(const std::vector<int>& answers) { g_phone.hub->answer(answers); }
