// WiFi driver, supplicant and interface calls on the host, over a fake
// supplicant scripted by "/data/misc/wifi/supplicant.script" under the
// device root (read when the driver is loaded). Script lines (# comments):
//   fail load_driver|start_supplicant|ifc_down   that call fails
//   fail connect N          the first N connection attempts fail
//   fail command CMD N      the first N sends of CMD fail ("SCAN", ...)
//   scan_reply TEXT         the reply to SCAN (default "OK")
//   no_scan_event           SCAN is answered but no results event follows
//   results_reply TEXT      SCAN_RESULTS replies TEXT (no header) instead
//   empty_scans N           the first N scans find nothing
//   ap BSSID FREQ SIGNAL FLAGS SSID...   an access point of the results
// SCAN queues "CTRL-EVENT-SCAN-RESULTS" on the event connection; stopping
// the supplicant queues "CTRL-EVENT-TERMINATING". Every call is appended to
// "/data/misc/wifi/supplicant.requests", one line each.
#include <hardware_legacy/wifi.h>
#include <netutils/ifc.h>

#include <errno.h>
#include <limits.h>
#include <string.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/devpath.h"

namespace {

const char kScriptPath[] = "/data/misc/wifi/supplicant.script";
const char kRecordPath[] = "/data/misc/wifi/supplicant.requests";
// wifi_command refuses commands without this prefix and strips it before comparing, so the script
// names commands without it.
const char kInterfacePrefix[] = "IFNAME=wlan0 ";

// The first group of fields is the state the calls change, the second is what the script asked
// for. Both are guarded by mutex; cond is signalled when an event is queued or the connection is
// closed.
struct supplicant {
  std::mutex mutex;
  std::condition_variable cond;
  bool loaded = false;
  bool started = false;
  bool connected = false;
  bool ifc_open = false;
  std::deque<std::string> events;
  // Counts the SCAN_RESULTS replies built from aps, not the SCAN commands.
  int scans = 0;

  std::set<std::string> fails;
  int connect_fails = 0;
  // Failures still to come for each command; wifi_command counts them down.
  std::map<std::string, int> command_fails;
  std::string scan_reply = "OK";
  bool scan_event = true;
  bool results_raw = false;
  std::string results_reply;
  int empty_scans = 0;
  // Result rows, already joined with tabs as SCAN_RESULTS returns them.
  std::vector<std::string> aps;
};

supplicant& state() {
  // Built on the first call; the language makes that initialisation safe between threads.
  static supplicant s;
  return s;
}

std::string host_path(const char* device_path) {
  char path[PATH_MAX];
  // An empty path makes the stream fail to open, so a script reads as empty and a record line is
  // dropped.
  if (dev_path(path, sizeof(path), device_path) != 0) return std::string();
  return path;
}

// Called with the mutex held, which keeps lines in call order. The file is opened and closed for
// each line, so a test can read it as soon as the call returns.
void record(const std::string& line) {
  std::ofstream out(host_path(kRecordPath), std::ios::app);
  out << line << "\n";
}

// Under the lock.
void read_script(supplicant& s) {
  // Back to the defaults first, so settings of an earlier script do not carry over into this load.
  // Queued events and the loaded, started and connected flags are not touched.
  s.fails.clear();
  s.connect_fails = 0;
  s.command_fails.clear();
  s.scan_reply = "OK";
  s.scan_event = true;
  s.results_raw = false;
  s.results_reply.clear();
  s.empty_scans = 0;
  s.aps.clear();
  s.scans = 0;
  std::ifstream in(host_path(kScriptPath));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word, arg;
    words >> word;
    if (word.empty() || word[0] == '#') continue;
    if (word == "fail" && words >> arg) {
      int n = 0;
      if (arg == "connect") {
        words >> s.connect_fails;
      } else if (arg == "command" && words >> arg >> n) {
        // "fail command SCAN 2" stores 2 under "SCAN".
        s.command_fails[arg] = n;
      } else {
        s.fails.insert(arg);
      }
    } else if (word == "scan_reply") {
      // Skips the blanks after the keyword, then takes the rest of the line, inner spaces
      // included.
      std::getline(words >> std::ws, s.scan_reply);
    } else if (word == "no_scan_event") {
      s.scan_event = false;
    } else if (word == "results_reply") {
      // A separate flag, so that an empty text still replaces the generated list.
      s.results_raw = true;
      std::getline(words >> std::ws, s.results_reply);
    } else if (word == "empty_scans") {
      words >> s.empty_scans;
    } else if (word == "ap") {
      std::string bssid, freq, signal, flags, ssid;
      words >> bssid >> freq >> signal >> flags;
      std::getline(words >> std::ws, ssid);
      // The SSID is read last and as a whole because it may contain spaces: "ap B 2412 -50 [ESS]
      // My Net" gives the five fields B, 2412, -50, [ESS] and My Net.
      s.aps.push_back(bssid + "\t" + freq + "\t" + signal + "\t" + flags + "\t" + ssid);
    }
  }
}

// The caller holds the mutex; a waiting wifi_wait_for_event gets on once it is released.
void push_event(supplicant& s, const std::string& event) {
  s.events.push_back(event);
  s.cond.notify_all();
}

int fail_with(int err) {
  errno = err;
  return -1;
}

}  // namespace

int wifi_load_driver(void) {
  supplicant& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  read_script(s);
  record("load_driver");
  // The record is written before errno is set, so its file operations cannot overwrite the error
  // the caller sees. The other calls keep this order too.
  if (s.fails.count("load_driver")) return fail_with(EIO);
  s.loaded = true;
  return 0;
}

int wifi_unload_driver(void) {
  supplicant& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  record("unload_driver");
  s.loaded = false;
  return 0;
}

int is_wifi_driver_loaded(void) {
  supplicant& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.loaded ? 1 : 0;
}

int wifi_start_supplicant(int p2p_supported) {
  supplicant& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  record("start_supplicant " + std::to_string(p2p_supported));
  if (!s.loaded || s.fails.count("start_supplicant")) return fail_with(EIO);
  s.started = true;
  // Drops what an earlier run left unread; otherwise its termination event would be taken for one
  // of the new supplicant.
  s.events.clear();
  return 0;
}

int wifi_stop_supplicant(int p2p_supported) {
  supplicant& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  record("stop_supplicant " + std::to_string(p2p_supported));
  // Queued only while started, so a second stop adds no second event.
  if (s.started) push_event(s, "CTRL-EVENT-TERMINATING - signal 15 received");
  s.started = false;
  return 0;
}

int wifi_connect_to_supplicant(void) {
  supplicant& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  record("connect");
  // Scripted failures are used up first, whether or not the supplicant runs. With "fail connect 2"
  // the third attempt is the first to reach the check of started.
  if (s.connect_fails > 0) {
    s.connect_fails--;
    return fail_with(ECONNREFUSED);
  }
  if (!s.started) return fail_with(ECONNREFUSED);
  s.connected = true;
  return 0;
}

void wifi_close_supplicant_connection(void) {
  supplicant& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  record("close_connection");
  s.connected = false;
  // Without this wake-up a thread blocked in wifi_wait_for_event would not notice that connected
  // has changed.
  s.cond.notify_all();
}

int wifi_wait_for_event(char* buf, size_t len) {
  supplicant& s = state();
  if (buf == nullptr || len == 0) return -1;
  std::unique_lock<std::mutex> lock(s.mutex);
  // The wait gives up the mutex, so other threads can send commands or close the connection
  // meanwhile.
  s.cond.wait(lock, [&] { return !s.events.empty() || !s.connected; });
  std::string event;
  // Queued events come before the news of a closed connection. Once the queue is empty and the
  // connection closed, each call returns at once with the termination text.
  if (!s.events.empty()) {
    event = s.events.front();
    s.events.pop_front();
  } else {
    event = "CTRL-EVENT-TERMINATING - connection closed";
  }
  // An event that does not fit is cut and its rest is lost: len 5 yields 4 characters and the
  // terminator.
  size_t n = event.size() < len - 1 ? event.size() : len - 1;
  memcpy(buf, event.data(), n);
  buf[n] = '\0';
  return (int)n;
}

int wifi_command(const char* command, char* reply, size_t* reply_len) {
  supplicant& s = state();
  if (command == nullptr || reply == nullptr || reply_len == nullptr) return fail_with(EINVAL);
  std::lock_guard<std::mutex> lock(s.mutex);
  // Recorded with its prefix and before the checks, so refused commands appear as well.
  record(std::string("command ") + command);
  if (!s.connected) return fail_with(ENOTCONN);
  std::string text = command;
  if (text.compare(0, strlen(kInterfacePrefix), kInterfacePrefix) != 0) {
    return fail_with(EINVAL);
  }
  text = text.substr(strlen(kInterfacePrefix));
  auto failing = s.command_fails.find(text);
  if (failing != s.command_fails.end() && failing->second > 0) {
    failing->second--;
    return fail_with(EIO);
  }
  std::string answer;
  if (text == "SCAN") {
    answer = s.scan_reply;
    // A scripted reply such as "FAIL-BUSY" contains no "OK" and therefore brings no results event.
    if (s.scan_event && answer.find("OK") != std::string::npos) {
      push_event(s, "<3>CTRL-EVENT-SCAN-RESULTS ");
    }
  } else if (text == "SCAN_RESULTS") {
    if (s.results_raw) {
      answer = s.results_reply;
    } else {
      answer = "bssid / frequency / signal level / flags / ssid\n";
      // With "empty_scans 2" the counter is 0 and 1 for the first two replies, which hold just the
      // header; the third, at 2, lists the access points.
      if (s.scans++ >= s.empty_scans) {
        for (const std::string& ap : s.aps) answer += ap + "\n";
      }
    }
  } else {
    answer = "UNKNOWN COMMAND";
  }
  // A longer answer is cut to the caller's room and still reported as success.
  size_t n = answer.size() < *reply_len ? answer.size() : *reply_len;
  memcpy(reply, answer.data(), n);
  *reply_len = n;
  return 0;
}

int ifc_init(void) {
  supplicant& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  record("ifc_init");
  s.ifc_open = true;
  return 0;
}

void ifc_close(void) {
  supplicant& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  record("ifc_close");
  s.ifc_open = false;
}

int ifc_up(const char* name) {
  supplicant& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  record(std::string("ifc_up ") + (name ? name : ""));
  return s.ifc_open ? 0 : fail_with(EBADF);
}

int ifc_down(const char* name) {
  supplicant& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  record(std::string("ifc_down ") + (name ? name : ""));
  // The interface calls work only between ifc_init and ifc_close; this check precedes the scripted
  // failure, so EBADF wins over ENODEV.
  if (!s.ifc_open) return fail_with(EBADF);
  return s.fails.count("ifc_down") ? fail_with(ENODEV) : 0;
}
