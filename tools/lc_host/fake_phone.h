// The simulated phone of the host runner, built from the host layer's fakes:
// a fixture root that stands for the phone's file system, a 720x1280 32-bpp
// framebuffer, a key device and a touch screen, the sensors (a HAL module,
// their own input devices and the sensor hub's calibration nodes), a command
// runner that records instead of running, and mounts that are recorded and
// made only in the fake (the memory card's mount point then stands for a
// folder of the root, /card, that holds the card's file system).
//
// Every frame the program shows (a pan of the framebuffer) is written as a
// PNG file, and listed in frames.txt with what it belongs to: the case or
// menu row the program is in, or the root menu. The phone listens to the program's operator waits, so the runner
// can play each input when the program is ready for it.
//
// Thread rules: set-up, input and tear-down on the runner's main thread; the
// drivers and the wait listener are called from linecheck's threads.
#pragma once

#include <stddef.h>

#include <string>
#include <utility>
#include <vector>

#define PHONE_WIDTH 720
#define PHONE_HEIGHT 1280

struct phone_options {
  std::string out_dir;      // frames and the log go here
  bool modem_wait = false;  // "modem=shutdown" and a modem control service
  // A simulated modem answering from this script (see modem_sim.cpp); its
  // command log goes to out_dir/modem-commands.log.
  std::string modem_script;
  std::vector<std::string> properties;  // "key=value" lines added to the phone's
  // Host files copied into the root before the start: (device path, host path).
  std::vector<std::pair<std::string, std::string>> files;
  // Case ids PCBA.conf enables (flag 1); empty: every id that has a case.
  // The other ids get flag 0.
  std::vector<int> enabled_cases;
};

// Builds the phone and installs its drivers. Returns 0, or -1 with *error.
int phone_setup(const phone_options& options, std::string* error);
// Removes the fixture root (unless keep is set; its path is printed). The
// program's threads keep running; the process is to end after this.
void phone_teardown(bool keep);

// PCBA.conf of the phone: one line per case id 0..63 and the three keys.
std::string phone_config(const std::vector<int>& enabled_cases);

void phone_key(int code);
void phone_touch(int x, int y);
// One finger down at the first point (x, y, x, y, ...) and moved through
// the others; it is lifted once the program has taken the moves (a lifted
// finger empties the key queue). Returns 0, or -1 when the program did not
// take them within limit_ms.
int phone_trace(const std::vector<int>& points, long limit_ms);
// One finger through the points (x, y, x, y, ...), then lifted.
void phone_trace(const std::vector<int>& points);

// Two fingers down at the first two points (x1, y1, x2, y2, ...) and moved
// together through the further pairs; they stay down until
// phone_lift_fingers().
void phone_pinch(const std::vector<int>& points);
// Lifts the fingers a pinch left down, from the title bar so that the lift
// presses no button. Returns whether there were any.
bool phone_lift_fingers(void);

// The sensor's own input device ("accelerometer": X, Y, Z; "light": lux;
// "proximity": distance) reports the values once a sensor test reads it.
// Returns 0 once the test took them, or -1 when that did not happen within
// limit_ms.
int phone_input(const std::string& kind, const std::vector<int>& values, long limit_ms);
// The sensors HAL delivers an event of the sensor type with up to three
// values. Returns 0 once it was polled, or -1 with *error (the HAL not open,
// or not polled within limit_ms).
int phone_sensor(int type, const std::vector<float>& values, long limit_ms, std::string* error);
// Queues answers of the sensor hub's result node, one a read.
void phone_hub(const std::vector<int>& answers);

// Blocks until the program took every input event played so far, handled
// it, and waits for the operator again, with no frame half written. Returns
// 0, or -1 when that did not happen within limit_ms.
int phone_wait_ready(long limit_ms);

// Log lines written so far (a mark for phone_wait_log).
size_t phone_log_mark(void);
// Blocks until a log line written after `mark` contains text; the program is
// then ready only once it waits for the operator after that line. Returns 0,
// or -1 after limit_ms.
// *mark moves past the line found.
int phone_wait_log(const std::string& text, size_t* mark, long limit_ms);

// mkdir -p.
int make_dirs(const std::string& path);

// Frames written so far.
int phone_frames(void);
