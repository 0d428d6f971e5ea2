/*
 * Sets up the simulated phone's audio, headset, FM and voice trigger devices and the files
 * linecheck expects for them, then lets the script drive them. media_setup fills the one shared
 * g_media; node, event and report calls work through the fakes kept there, so they do nothing or
 * fail until it has run. Commands reaching the audio HAL are logged by a callback into the output
 * directory.
 */
#include "tools/lc_host/phone_media.h"

#include <stdio.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "cases/audio_pipe.h"
#include "cases/headset_case.h"
#include "cases/soundtrigger_case.h"
#include "platform/host/testing/fake_audio.h"
#include "platform/host/testing/fake_evdev.h"
#include "platform/host/testing/fake_fm.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fake_trigger.h"
#include "platform/host/testing/fixture.h"

namespace {

struct media {
  std::unique_ptr<hosttest::FakeAudioHal> audio;
  std::shared_ptr<hosttest::FakeEvdev> headset;
  std::shared_ptr<hosttest::FakeFm> fm;
  std::shared_ptr<hosttest::FakeTrigger> trigger;
  // Borrowed from the caller of media_setup, so the root must outlive later media_node calls.
  const hosttest::FixtureRoot* root = nullptr;
  std::string out;
  std::mutex mutex;
};
media g_media;

// An unreadable file gives an empty string, which media_setup takes as failure.
std::string file_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

int media_setup(const hosttest::FixtureRoot& root, hosttest::FakeKernel& kernel,
                const std::string& out_dir, std::string* error) {
  media& m = g_media;
  m.root = &root;
  m.out = out_dir;
  std::string camera = file_bytes(LC_HOST_CAMERA);
  if (camera.empty()) {
    *error = "cannot read the camera library " LC_HOST_CAMERA;
    return -1;
  }
  // The library's suffix and the property appended below must both come from PHONE_PLATFORM;
  // reading default.prop first keeps its existing lines.
  root.write("/system/lib/hw/camera." PHONE_PLATFORM ".so", camera);
  root.write("/default.prop",
             root.read("/default.prop") + "ro.board.platform=" PHONE_PLATFORM "\n");

  // Every command the audio HAL gets, one a line.
  remove((out_dir + "/audio-commands.txt").c_str());
  m.audio.reset(new hosttest::FakeAudioHal(AUDIO_PIPE));
  if (!m.audio->ok()) {
    *error = "cannot make the audio pipe";
    return -1;
  }
  m.audio->set_on_command([](const std::string& command) {
    std::lock_guard<std::mutex> lock(g_media.mutex);
    // Opened and closed per command, so each line is on disk even when the process leaves through
    // _exit, which flushes no stdio buffers.
    FILE* f = fopen((g_media.out + "/audio-commands.txt").c_str(), "ae");
    if (f != nullptr) {
      fprintf(f, "%s\n", command.c_str());
      fclose(f);
    }
  });
  root.write("/system/media/engtest_sample.pcm", std::string(4096, '\0'));
  root.write(SOUNDTRIGGER_SAMPLE, std::string(4096, '\0'));

  // No headset at the start; the script plugs it in.
  root.write(HEADSET_SWITCH, "0\n");
  // Takes the first free number: with event0 and event1 present, the headset becomes event2.
  int n = 0;
  while (root.exists("/dev/input/event" + std::to_string(n))) n++;
  m.headset = hosttest::FakeEvdev::install(kernel, "/dev/input/event" + std::to_string(n));
  m.headset->set_name(HEADSET_KEY_DEVICE);

  m.fm = hosttest::FakeFm::install(kernel);
  m.fm->set_station(1017, 650);
  m.trigger = hosttest::FakeTrigger::install(kernel);
  std::string firmware;
  // A repeatable pattern, cut to a byte: i = 37 gives 259, stored as 3.
  for (int i = 0; i < 1024; i++) firmware += (char)(i * 7);
  root.write(SOUNDTRIGGER_FIRMWARE, firmware);
  return 0;
}

void media_teardown(void) { g_media.audio.reset(); }

void media_node(const std::string& device_path, const std::string& text) {
  if (g_media.root != nullptr) g_media.root->write(device_path, text + "\n");
}

int media_event(const std::string& device, int type, int code, int value) {
  if (device != "headset" || !g_media.headset) return -1;
  g_media.headset->send(type, code, value);
  // Input readers treat the sync as the end of a group of events.
  g_media.headset->send(EV_SYN, SYN_REPORT, 0);
  return 0;
}

void media_report(int byte) {
  // Only the low eight bits are kept, so 256 reports 0.
  if (g_media.trigger) g_media.trigger->report((unsigned char)byte);
}
