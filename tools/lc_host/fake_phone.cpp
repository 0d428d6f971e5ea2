// The simulated phone: fixture files, framebuffer and input drivers behind
// the kernel-call table, frame dumps and the recording command runner.
#include "tools/lc_host/fake_phone.h"

#include "cases/panel_nodes.h"

#include <android/log.h>
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <linux/fb.h>
#include <linux/input.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/host/command.h"
#include "platform/host/devpath.h"
#include "platform/host/kernel.h"
#include "tools/lc_host/png_file.h"

namespace {

const int kRowBytes = PHONE_WIDTH * 4;
const size_t kScreenBytes = (size_t)kRowBytes * PHONE_HEIGHT;

std::string g_root;
std::string g_out;
FILE* g_log = nullptr;
std::mutex g_log_mutex;

int g_keys_writer = -1;
int g_touch_writer = -1;
ino_t g_fb_ino = 0, g_keys_ino = 0, g_touch_ino = 0;
uint8_t* g_fb_view = nullptr;  // the runner's own mapping of the framebuffer file
std::atomic<int> g_frames{0};
std::atomic<int> g_pans{0};
std::atomic<long> g_last_frame_ms{0};
std::atomic<int> g_tracking_id{1};
struct kernel_ops g_ops;

long now_ms() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

void log_line(const char* text) {
  std::lock_guard<std::mutex> lock(g_log_mutex);
  if (g_log == nullptr) return;
  fputs(text, g_log);
  size_t n = strlen(text);
  if (n == 0 || text[n - 1] != '\n') fputc('\n', g_log);
  fflush(g_log);
}

void liblog_to_file(const struct __android_logger_data* data, const char* message) {
  std::string line = std::string(data->tag ? data->tag : "") + ": " + (message ? message : "");
  log_line(line.c_str());
}

// ---- files ----

int write_file(const std::string& device_path, const std::string& content) {
  std::string path = g_root + device_path;
  if (make_dirs(path.substr(0, path.rfind('/'))) != 0) return -1;
  FILE* f = fopen(path.c_str(), "we");
  if (f == nullptr) return -1;
  fwrite(content.data(), 1, content.size(), f);
  return fclose(f);
}

// The panel's sysfs nodes: both backlights with their maxima, the three LEDs
// and the vibrator, as plain files the panel tests write to.
int panel_nodes_setup() {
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
  for (const auto& node : nodes) {
    if (write_file(node.path, node.content) != 0) return -1;
  }
  return 0;
}

ino_t inode_of(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

ino_t inode_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A model with every case supported and the three hardware keys.
// The radios: the fake Bluetooth and GPS modules with their scripts, the
// wake lock files and the fake supplicant's script. Bluetooth finds two
// devices before its discovery stops, GPS hears more satellites each second
// until four are in view, one clearly, and WiFi finds three access points.
int radio_setup() {
#if defined(FAKE_BT_MODULE) && defined(FAKE_GPS_MODULE)
  static const struct {
    const char* library;
    const char* id;
    const char* script;
  } modules[] = {
      {FAKE_BT_MODULE, "bluetooth",
       "device 5C:F3:70:21:8A:01 Bench headset\n"
       "device 00:1A:7D:DA:71:13 Line scanner\n"},
      {FAKE_GPS_MODULE, "gps",
       "interval_ms 1000\n"
       "report 22\n"
       "report 22 27\n"
       "report 22 27 31\n"
       "report 22 27 31 38\n"},
  };
  for (const auto& m : modules) {
    FILE* in = fopen(m.library, "rbe");
    if (in == nullptr) return -1;
    std::string bytes;
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof(buf), in)) > 0;) bytes.append(buf, n);
    fclose(in);
    std::string dir = std::string("/system/lib/hw/");
    if (write_file(dir + m.id + ".default.so", bytes) != 0 ||
        write_file(dir + m.id + ".script", m.script) != 0) {
      return -1;
    }
  }
#endif
  if (write_file("/sys/power/wake_lock", "") != 0 ||
      write_file("/sys/power/wake_unlock", "") != 0 ||
      write_file("/data/misc/wifi/supplicant.script",
                 "ap 5c:f3:70:21:8a:10 2412 -41 [WPA2-PSK-CCMP][ESS] Line 3 bench\n"
                 "ap 00:1a:7d:da:71:20 5180 -58 [WPA2-PSK-CCMP][ESS] Factory guest\n"
                 "ap 00:1a:7d:da:71:31 2437 -67 [ESS] Test AP\n") != 0) {
    return -1;
  }
  return 0;
}

std::string phone_config() {
  std::string conf = "# Simulated phone of the host runner\n";
  for (int id = 0; id <= 54; id++)
    conf += std::to_string(id) + "\t1\tcase" + std::to_string(id) + "\n";
  conf += "key\tPower\t116\nkey\tVolumeUp\t115\nkey\tVolumeDown\t114\n";
  return conf;
}

// ---- drivers ----

// Held while a frame is written; tear-down takes it for good, so the
// program never leaves a half-written frame behind.
std::mutex g_frame_mutex;

void write_frame(int buffer) {
  std::lock_guard<std::mutex> lock(g_frame_mutex);
  int n = g_frames + 1;
  char name[64];
  snprintf(name, sizeof(name), "/frame-%04d.png", n);
  if (png_write_rgbx(g_out + name, g_fb_view + (size_t)buffer * kScreenBytes, PHONE_WIDTH,
                     PHONE_HEIGHT, kRowBytes) != 0) {
    fprintf(stderr, "lc_host: cannot write %s%s\n", g_out.c_str(), name);
  }
  g_last_frame_ms = now_ms();
  g_frames = n;
}

int fb_ioctl(unsigned long request, void* arg) {
  switch (request) {
    case FBIOGET_FSCREENINFO: {
      fb_fix_screeninfo* fi = static_cast<fb_fix_screeninfo*>(arg);
      memset(fi, 0, sizeof(*fi));
      snprintf(fi->id, sizeof(fi->id), "lc_host fb");
      fi->smem_len = (uint32_t)(2 * kScreenBytes);
      fi->line_length = kRowBytes;
      fi->type = FB_TYPE_PACKED_PIXELS;
      fi->visual = FB_VISUAL_TRUECOLOR;
      return 0;
    }
    case FBIOGET_VSCREENINFO: {
      fb_var_screeninfo* vi = static_cast<fb_var_screeninfo*>(arg);
      memset(vi, 0, sizeof(*vi));
      vi->xres = vi->xres_virtual = PHONE_WIDTH;
      vi->yres = PHONE_HEIGHT;
      vi->yres_virtual = 2 * PHONE_HEIGHT;
      vi->bits_per_pixel = 32;
      vi->red = {0, 8, 0};
      vi->green = {8, 8, 0};
      vi->blue = {16, 8, 0};
      return 0;
    }
    case FBIOPUT_VSCREENINFO: {
      const fb_var_screeninfo* vi = static_cast<const fb_var_screeninfo*>(arg);
      int buffer = vi->yoffset >= PHONE_HEIGHT ? 1 : 0;
      // The first pan is the driver's start-up, not a frame of the program.
      if (g_pans++ > 0) write_frame(buffer);
      return 0;
    }
    case FBIOBLANK: return 0;
    default: errno = ENOTTY; return -1;
  }
}

int touch_ioctl(unsigned long request, void* arg) {
  if (request == EVIOCGABS(ABS_MT_POSITION_X) || request == EVIOCGABS(ABS_MT_POSITION_Y)) {
    input_absinfo* abs = static_cast<input_absinfo*>(arg);
    memset(abs, 0, sizeof(*abs));
    abs->maximum = request == EVIOCGABS(ABS_MT_POSITION_X) ? PHONE_WIDTH : PHONE_HEIGHT;
    return 0;
  }
  if (_IOC_TYPE(request) == 'E' && _IOC_NR(request) == 0x06) {  // EVIOCGNAME(len)
    const char name[] = "lc_host-touchscreen";
    size_t n = _IOC_SIZE(request) < sizeof(name) ? _IOC_SIZE(request) : sizeof(name);
    memcpy(arg, name, n);
    return (int)n;
  }
  errno = ENOTTY;
  return -1;
}

int phone_ioctl(int fd, unsigned long request, void* arg) {
  ino_t ino = inode_of(fd);
  if (ino != 0 && ino == g_fb_ino) return fb_ioctl(request, arg);
  if (ino != 0 && ino == g_touch_ino) return touch_ioctl(request, arg);
  if (ino != 0 && ino == g_keys_ino) {
    errno = ENOTTY;  // a plain key device: no axes, no name
    return -1;
  }
  return kernel_libc_ops()->ioctl(fd, request, arg);
}

void send_events(int fd, const std::initializer_list<input_event>& events) {
  // The input code reads no time stamps; they stay zero.
  for (const input_event& ev : events) (void)!write(fd, &ev, sizeof(ev));
}

input_event event(int type, int code, int value) {
  input_event ev;
  memset(&ev, 0, sizeof(ev));
  ev.type = (uint16_t)type;
  ev.code = (uint16_t)code;
  ev.value = value;
  return ev;
}

// ---- commands: recorded, never run ----

int record_system(const char* command) {
  std::string line = std::string("lc_host: not run: ") + command;
  log_line(line.c_str());
  return 0;
}

int record_spawn(const char* const argv[], cmd_spawn_mode mode) {
  std::string line = "lc_host: not run:";
  for (int i = 0; argv[i] != nullptr; i++) line += std::string(" ") + argv[i];
  if (mode == CMD_BACKGROUND) line += " &";
  log_line(line.c_str());
  return 0;
}

FILE* record_popen(const char* command, const char* type) {
  record_system(command);
  return fopen("/dev/null", type[0] == 'w' ? "we" : "re");
}

int record_pclose(FILE* f) { return fclose(f) == 0 ? 0 : -1; }

const command_runner g_runner = {record_system, record_spawn, record_popen, record_pclose};

// Mounts are recorded in the log and in mounts.txt of the output folder,
// never made on this machine.
int record_mount(const char* source, const char* target, const char* fstype, unsigned long flags,
                 const void*) {
  std::string line = std::string("lc_host: not mounted: ") + source + " " + target + " " +
                     (fstype ? fstype : "") + " " + std::to_string(flags);
  log_line(line.c_str());
  std::lock_guard<std::mutex> lock(g_log_mutex);
  FILE* f = fopen((g_out + "/mounts.txt").c_str(), "ae");
  if (f != nullptr) {
    fprintf(f, "%s\n", line.c_str() + strlen("lc_host: not mounted: "));
    fclose(f);
  }
  return 0;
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

int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

void remove_tree(const std::string& path) {
  if (nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS) != 0) {
    fprintf(stderr, "lc_host: cannot remove %s\n", path.c_str());
  }
}

}  // namespace

int make_dirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); i++) {
    if (i == path.size() || path[i] == '/') {
      if (mkdir(path.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST) return -1;
    }
  }
  return 0;
}

int phone_setup(const phone_options& options, std::string* error) {
  g_out = options.out_dir;
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lc_host.XXXXXX";
  if (mkdtemp(&pattern[0]) == nullptr) {
    *error = "mkdtemp: " + std::string(strerror(errno));
    return -1;
  }
  g_root = pattern;

  std::string log_path = g_out + "/linecheck.log";
  g_log = fopen(log_path.c_str(), "we");
  if (g_log == nullptr) {
    *error = log_path + ": " + strerror(errno);
    return -1;
  }
  __android_log_set_logger(liblog_to_file);
  __android_log_set_minimum_priority(ANDROID_LOG_VERBOSE);

  std::string cmdline = "console=ttyS1,115200n8 androidboot.hardware=velmora";
  if (options.modem_wait) cmdline += " modem=shutdown";
  cmdline += "\n";
  if (write_file("/proc/cmdline", cmdline) != 0 ||
      write_file("/system/etc/linecheck/PCBA.conf", phone_config()) != 0 ||
      write_file("/default.prop", "persist.modem.l.enable=1\n") != 0 || panel_nodes_setup() != 0 ||
      radio_setup() != 0 || make_dirs(g_root + "/productinfo") != 0 ||
      make_dirs(g_root + "/data/trelog") != 0 || make_dirs(g_root + "/dev/input") != 0 ||
      make_dirs(g_root + "/dev/graphics") != 0) {
    *error = "cannot build the fixture root " + g_root;
    return -1;
  }

  // Framebuffer: a regular file of two screens, mapped by the driver and by
  // the runner alike.
  std::string fb = g_root + "/dev/graphics/fb0";
  int fbfd = open(fb.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fbfd < 0 || ftruncate(fbfd, (off_t)(2 * kScreenBytes)) != 0) {
    *error = fb + ": " + strerror(errno);
    return -1;
  }
  void* view = mmap(nullptr, 2 * kScreenBytes, PROT_READ, MAP_SHARED, fbfd, 0);
  close(fbfd);
  if (view == MAP_FAILED) {
    *error = "mmap " + fb + ": " + strerror(errno);
    return -1;
  }
  g_fb_view = static_cast<uint8_t*>(view);
  g_fb_ino = inode_of(fb);

  // Input devices: FIFOs, held open for writing so the program's read-only
  // opens do not block and never see an end of file.
  std::string keys = g_root + "/dev/input/event0";
  std::string touch = g_root + "/dev/input/event1";
  if (mkfifo(keys.c_str(), 0600) != 0 || mkfifo(touch.c_str(), 0600) != 0) {
    *error = "mkfifo: " + std::string(strerror(errno));
    return -1;
  }
  g_keys_writer = open(keys.c_str(), O_RDWR | O_CLOEXEC);
  g_touch_writer = open(touch.c_str(), O_RDWR | O_CLOEXEC);
  if (g_keys_writer < 0 || g_touch_writer < 0) {
    *error = "open input FIFOs: " + std::string(strerror(errno));
    return -1;
  }
  g_keys_ino = inode_of(keys);
  g_touch_ino = inode_of(touch);

  g_ops = *kernel_libc_ops();
  g_ops.ioctl = phone_ioctl;
  g_ops.mount = record_mount;
  kernel_set_ops(&g_ops);
  cmd_set_runner(&g_runner);
  dev_set_root(g_root.c_str());

  if (options.modem_wait) std::thread(serve_modem_control).detach();
  return 0;
}

void phone_teardown(bool keep) {
  g_frame_mutex.lock();  // never released: the process ends after this
  if (keep) {
    printf("lc_host: fixture root kept at %s\n", g_root.c_str());
  } else if (!g_root.empty()) {
    remove_tree(g_root);
  }
  std::lock_guard<std::mutex> lock(g_log_mutex);
  if (g_log != nullptr) fflush(g_log);
}

void phone_key(int code) {
  send_events(g_keys_writer, {event(EV_KEY, code, 1), event(EV_SYN, SYN_REPORT, 0),
                              event(EV_KEY, code, 0), event(EV_SYN, SYN_REPORT, 0)});
}

void phone_touch(int x, int y) {
  int id = g_tracking_id++;
  send_events(g_touch_writer,
              {event(EV_ABS, ABS_MT_TRACKING_ID, id), event(EV_ABS, ABS_MT_POSITION_X, x),
               event(EV_ABS, ABS_MT_POSITION_Y, y), event(EV_SYN, SYN_REPORT, 0)});
  send_events(g_touch_writer,
              {event(EV_ABS, ABS_MT_TRACKING_ID, -1), event(EV_SYN, SYN_REPORT, 0)});
}

int phone_frames(void) { return g_frames.load(); }

long phone_ms_since_frame(void) { return now_ms() - g_last_frame_ms.load(); }
