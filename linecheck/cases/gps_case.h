// GPS test (case 23): starts the receiver through the GPS HAL and watches its
// satellite reports until four satellites are in view and one of them is
// heard well enough. The auto tests start the receiver early (gpsOpen) and
// later only ask whether any satellite was seen (gps_pretest).
//
// Threads: the HAL reports satellites on a thread it had made through
// create_thread_callback(); the display thread judges them once a second
// while the case handler waits for the operator's (or the display thread's)
// key. The counts, the SNR entries and the flags are atomics.
#pragma once

#include <hardware/gps.h>
#include <pthread.h>

#include <atomic>

extern std::atomic<int> gps_sv_in_view;   // satellites of the last report
extern std::atomic<int> gps_sv_previous;  // those of the report before it
extern std::atomic<int> gps_sv_seen;      // for the pre-test; cleared by gpsOpen
extern std::atomic<int> gps_snr[GPS_MAX_SVS];
extern std::atomic<bool> gps_started;
extern std::atomic<bool> gps_running;  // the display thread goes on

// The time the receiver is given after the HAL's init, the only wait of
// gpsOpen() besides the HAL's own calls.
#define GPS_OPEN_SETTLE_MS 1000

// Loads the HAL once (module, device, interface, init) and starts the
// receiver: 0, or -1 when the HAL cannot be loaded or initialised.
int gpsOpen(void);
// Stops the receiver; the HAL stays loaded. Returns 0.
int gpsClose(void);

void* processThread_show(void* arg);
// 0 fail, 1 pass, 2 in progress.
void gps_show_result(int mode);

// HAL callbacks.
void gps_sv_status_cb(GpsSvStatus* sv_status);
pthread_t create_thread_callback(const char* name, void (*start)(void*), void* arg);

// For tests: cleans up and forgets the loaded HAL, so that the next gpsOpen
// loads it again from the current device root.
void gps_forget_hal(void);
