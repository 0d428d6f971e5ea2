// The simulated phone of the host runner: a fixture root that stands for
// the phone's file system, a 720x1280 32-bpp framebuffer file behind the
// framebuffer driver, a key device and a touch screen fed through FIFOs,
// and a command runner that records instead of running phone tools.
//
// Every frame the program shows (a pan of the framebuffer) is written as a
// PNG file. Thread rules: set-up and tear-down on the runner's main thread;
// the drivers are called from linecheck's threads.
#ifndef LC_HOST_FAKE_PHONE_H
#define LC_HOST_FAKE_PHONE_H

#include <string>
#include <vector>

#define PHONE_WIDTH 720
#define PHONE_HEIGHT 1280

struct phone_options {
  std::string out_dir;      // frames and the log go here
  bool modem_wait = false;  // "modem=shutdown" and a modem control service
};

// Builds the phone and installs its drivers. Returns 0, or -1 with *error.
int phone_setup(const phone_options& options, std::string* error);
// Removes the fixture root (unless keep is set; its path is printed).
void phone_teardown(bool keep);

void phone_key(int code);
void phone_touch(int x, int y);
// One finger through the points (x, y, x, y, ...), then lifted.
void phone_trace(const std::vector<int>& points);

// mkdir -p.
int make_dirs(const std::string& path);

// Frames written so far, and the real time in ms since the last one.
int phone_frames(void);
long phone_ms_since_frame(void);

#endif
