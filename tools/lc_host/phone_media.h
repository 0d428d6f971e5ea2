// The simulated phone's media hardware: the camera library, the audio HAL's
// control pipe (its commands go to audio-commands.txt of the output
// folder), the headset's switch node and key device, the FM chip (a station
// at 101.7 MHz, raw strength 650), the voice trigger chip with its firmware
// and the sample files.
//
// Thread rules: set-up and the script's steps on the runner's main thread.
#pragma once

#include <string>

namespace hosttest {
class FakeKernel;
class FixtureRoot;
}  // namespace hosttest

// The board platform whose camera library the phone has.
#define PHONE_PLATFORM "velmora"

// Installs the media hardware; the headset's key device takes the first
// free /dev/input/eventN. Returns 0, or -1 with *error.
int media_setup(const hosttest::FixtureRoot& root, hosttest::FakeKernel& kernel,
                const std::string& out_dir, std::string* error);
void media_teardown(void);

// Rewrites a node of the phone (a device path) with text and a newline.
void media_node(const std::string& device_path, const std::string& text);
// Sends an event and a sync on a named device ("headset"). Returns 0, or -1
// for an unknown device.
int media_event(const std::string& device, int type, int code, int value);
// The trigger chip reports a byte to its reader.
void media_report(int byte);
