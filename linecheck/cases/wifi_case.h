// WiFi test (case 22): loads the driver, starts the supplicant, has it scan
// and lists the access points found. The auto tests start the scan early
// (eng_wifi_scan_start) and leave WiFi open with its results until the case
// runs and closes it; their pre-test reads the count.
//
// Threads: the event thread reads the supplicant's events and signals the
// scan thread through the scan condition; the scan thread and the open
// signal the caller through the WiFi semaphore. The status bits and the count
// are atomics and the records are guarded by their own lock.
#pragma once

#include <atomic>

#define WIFI_MAX_APS 20
// The longest eng_wifi_scan_start() waits by its own time-outs: an earlier
// run's event thread given its time to end, and the tries to connect to the
// supplicant (the scan itself goes on on a thread of its own).
#define WIFI_OPEN_TIMEOUT_MS (2000 + 5 * 200)

// Status bits.
enum {
  WIFI_STATUS_OPENED = 2,
  WIFI_STATUS_SCANNING = 4,
  WIFI_STATUS_FOUND = 8,
};

struct wifi_ap {
  char address[32];
  char ssid[64];
  int signal;     // dBm, as reported
  int frequency;  // MHz, as reported
};

extern std::atomic<int> wifi_status;
// -1 after opening, the last scan's result after a scan, 0 after closing.
extern std::atomic<int> wifi_ap_count;
// Copies up to `max` of the last scan's records into out; returns how many.
int wifi_aps_copy(struct wifi_ap* out, int max);

// Opens WiFi when needed and starts a scan unless one runs or has found
// access points: 0, or -1.
int eng_wifi_scan_start(void);
// 0, -1 (driver) or -3 (no connection to the supplicant).
int eng_wifi_open(void);
// Stops the supplicant, waits for the event thread to leave, brings the
// interface down, unloads the driver and forgets the results. Returns 0.
int wifiClose(void);
// Starts a background scan: 0, or -1 when WiFi is not opened.
int eng_wifi_get_scan_result(void);

// Sends "IFNAME=wlan0 <command>" (three tries): the reply's length, with the
// reply terminated in reply (size bytes), or -1.
int wifiCommand(const char* command, char* reply, int size);
// One scan: the access points found (at most max), -1 for bad arguments, -2
// when the scan is refused or its results cannot be read.
int wifiSyncScanAP(struct wifi_ap* aps, int max);
int wifiGetScanResult(struct wifi_ap* aps, int max);
// Parses one results line [begin, end) into *ap.
void wifiParseLine(const char* begin, const char* end, struct wifi_ap* ap);

void* wifiEventLoop(void* arg);
void* wifiScanThread(void* arg);
