// Sound trigger test (case 46): load the chip's firmware, wait for the
// operator's Start, play a sample and wait for the chip to recognise it.
// Three threads meet: the UI thread in its key wait, the callback thread
// reading the chip and tik_tok, the time-out; the workers end the wait only
// through the key queue.
#include "cases/soundtrigger_case.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <tinyalsa/asoundlib.h>
#include <unistd.h>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/audio_pipe.h"
#include "cases/case_handlers.h"
#include "cases/sound_trigger_timeout.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"
#include "vendor/soundtrigger_chip.h"

namespace {

const int kVerdictMs = 1000;

// Open from the initialisation to the clean-up; NULL or -1 when not.
int trigger_fd = -1;
struct mixer* trigger_mixer = nullptr;
struct mixer_ctl* trigger_ctl = nullptr;
pthread_t callback_thread;

void init_line(const char* fn, int place) { LOGD("%s: mmitest: init! %d IN\n\n", fn, place); }

void send_audio(const char* cmd) {
  LOGD("%s: write:%s\n", "test_soundtrigger_start", cmd);
  SendAudioTestCmd(reinterpret_cast<const unsigned char*>(cmd), (int)strlen(cmd));
}

int write_byte(const char* fn, char byte) {
  if (kdev_write(trigger_fd, &byte, 1) == 1) return 0;
  log_failure(errno, __LINE__, "%s: write dsp  error! %d IN\n", fn, __LINE__);
  return -1;
}

// Opens the chip and the mixer control and stops any recognition. A step
// that fails is logged and skips the rest: what was obtained stays.
void soundtrigger_test_init(void) {
  const char* fn = __func__;
  trigger_fd = kdev_open(SOUNDTRIGGER_DEVICE, O_RDWR | O_CLOEXEC);
  if (trigger_fd < 0) {
    log_failure(errno, __LINE__, "%s: can't open dev! %d IN\n", fn, __LINE__);
    return;
  }
  trigger_mixer = mixer_open(SOUNDTRIGGER_MIXER_CARD);
  if (trigger_mixer == nullptr) {
    log_failure(errno, __LINE__, "%s: can't open mixer! %d IN\n", fn, __LINE__);
    return;
  }
  trigger_ctl = mixer_get_ctl_by_name(trigger_mixer, SOUNDTRIGGER_MIXER_CONTROL);
  if (trigger_ctl == nullptr) {
    log_failure(errno, __LINE__, "%s: can't get mixer name! %d IN\n", fn, __LINE__);
    return;
  }
  write_byte(fn, '0');
}

// Loads the firmware image into the chip. Returns the write's result, or
// -1 when the image could not be read whole (nothing reaches the chip).
// *size gets the image's size.
int soundtrigger_test_load_module(ssize_t* size) {
  const char* fn = __func__;
  *size = -1;
  int image = kdev_open(SOUNDTRIGGER_FIRMWARE, O_RDONLY | O_CLOEXEC);
  LOGD("%s: firmware_fd: %d! %d IN\n", fn, image, __LINE__);
  if (image < 0) {
    log_failure(errno, __LINE__, "%s: can't open firmware! %d IN\n", fn, __LINE__);
    return -1;
  }
  struct stat st;
  if (fstat(image, &st) != 0 || st.st_size <= 0) {
    log_failure(errno, __LINE__, "%s: can't get fstat! %d IN\n", fn, __LINE__);
    kdev_close(image);
    return -1;
  }
  ssize_t bytes = (ssize_t)st.st_size;
  char* data = static_cast<char*>(malloc((size_t)bytes));
  if (data == nullptr) {
    log_failure(ENOMEM, __LINE__, "%s: no memory for the firmware! %d IN\n", fn, __LINE__);
    kdev_close(image);
    return -1;
  }
  ssize_t got = 0;
  while (got < bytes) {
    ssize_t n = kdev_read(image, data + got, (size_t)(bytes - got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += n;
  }
  if (got != bytes) {
    log_failure(errno, __LINE__, "%s: read firmware file fail ret %d firmware_size %d\n", fn,
                (int)got, (int)bytes);
    free(data);
    kdev_close(image);
    return -1;
  }
  // The size and the first six bytes (fewer when the image is shorter).
  char head[128];
  int used = snprintf(head, sizeof(head), "%s: %s data size %d data", fn, SOUNDTRIGGER_FIRMWARE,
                      (int)bytes);
  for (ssize_t i = 0; i < bytes && i < 6 && used > 0 && (size_t)used < sizeof(head); i++) {
    used += snprintf(head + used, sizeof(head) - (size_t)used, "%s%d", i == 0 ? " " : " - ",
                     (int)(signed char)data[i]);
  }
  LOGD("%s\n", head);

  *size = bytes;
  int written = (int)kdev_write(trigger_fd, data, (size_t)bytes);
  if (written == bytes) {
    LOGD("%s: load dsp firmware success! %d IN\n\n", fn, __LINE__);
  } else {
    log_failure(errno, __LINE__, "%s: load dsp firmware fail! %d IN\n", fn, __LINE__);
  }
  free(data);
  kdev_close(image);
  return written;
}

void draw_at_row(int style, const char* text) {
  ui_clear_rows(soundtrigger_row, 1);
  ui_set_style_colour(style);
  soundtrigger_row = ui_draw_text_line(soundtrigger_row, 0, text);
  gr_flip();
}

// Waits for the operator's Start: UI_RESULT_NEXT, or another result. The
// prompt's rows (it wraps on narrow screens) are cleared afterwards.
int wait_for_start(int prompt_rows) {
  int result;
  do {
    result = ui_handle_button(nullptr, "Start", nullptr);
  } while (result == UI_RESULT_PASS);
  ui_clear_rows(soundtrigger_row, prompt_rows);
  return result;
}

// Runs a recognition from the operator's Start to the verdict key.
int recognise(const char* fn) {
  char cmd[160];
  snprintf(cmd, sizeof(cmd),
           "out_devices_test=%d;test_stream_route=0x1;samplerate=48000;channels=2;filepath=%s;", 1,
           SOUNDTRIGGER_SAMPLE);
  draw_at_row(UI_STYLE_GREEN, "Recognition Starting...");
  send_audio(cmd);
  init_line(fn, __LINE__);

  // A wake-up may come before the wait below: keep its key.
  ui_clear_key_queue();
  soundtrigger_running = 1;
  bool callback = soundtrigger_test_start_recognition() == 1 && trigger_fd >= 0;
  pthread_t timeout;
  int err = pthread_create(&timeout, nullptr, tik_tok, nullptr);
  if (err != 0) log_failure(err, __LINE__, "%s: tik_tok start failed", fn);

  int result = ui_handle_button_keep_keys("PASS", nullptr, "FAIL");
  soundtrigger_running = 0;
  if (trigger_fd >= 0 && kdev_ioctl(trigger_fd, SOUNDTRIGGER_IOCTL_STOP, nullptr) == 0) {
    LOGD("%s: stop recogniton success! %d IN\n\n", fn, __LINE__);
  }
  send_audio("out_devices_test=0");
  if (callback) pthread_join(callback_thread, nullptr);
  if (err == 0) pthread_join(timeout, nullptr);
  return result;
}

// Puts everything back and lets go of what was opened.
void clean_up(void) {
  const char* fn = "test_soundtrigger_start";
  if (trigger_ctl != nullptr) mixer_ctl_set_value(trigger_ctl, 0, 0);
  if (trigger_fd >= 0) write_byte(fn, '0');
  if (trigger_mixer != nullptr) mixer_close(trigger_mixer);
  if (trigger_fd >= 0) kdev_close(trigger_fd);
  trigger_fd = -1;
  trigger_mixer = nullptr;
  trigger_ctl = nullptr;
}

}  // namespace

int soundtrigger_test_start_recognition(void) {
  const char* fn = __func__;
  init_line(fn, __LINE__);
  if (trigger_ctl != nullptr) mixer_ctl_set_value(trigger_ctl, 0, 1);
  init_line(fn, __LINE__);
  if (trigger_fd >= 0) write_byte(fn, '1');
  init_line(fn, __LINE__);
  if (trigger_fd >= 0) {
    int err = pthread_create(&callback_thread, nullptr, callback_thread_loop, nullptr);
    if (err != 0) {
      log_failure(err, __LINE__, "%s: callback thread start failed! %d IN\n", fn, __LINE__);
      return 0;
    }
  }
  init_line(fn, __LINE__);
  return 1;
}

void* callback_thread_loop(void*) {
  const char* fn = __func__;
  LOGD("%s: %s mmitest: soundtrigger thread sleep %d \n\n", fn, "soundtrigger", 0);
  for (;;) {
    // Short slices, so that a chip that ignores the stop cannot hold the
    // join: the thread ends once the flag is cleared.
    struct pollfd p = {trigger_fd, POLLIN, 0};
    int ready = 0;
    while (soundtrigger_running && (ready = kdev_poll(&p, 1, SOUNDTRIGGER_POLL_MS)) == 0) {
    }
    if (ready <= 0 && !soundtrigger_running) {
      // The stop may have been answered just now.
      ready = kdev_poll(&p, 1, 0);
      if (ready <= 0) return nullptr;
    }
    if (ready < 0) return nullptr;
    unsigned char byte = 0;
    ssize_t n = kdev_read(trigger_fd, &byte, 1);
    int report = n == 1 ? byte : -1;
    LOGD("%s: %s mmitest: soundtrigger thread wake up %d \n\n", fn, "soundtrigger", report);
    if (report != SOUNDTRIGGER_RECOGNITION) {
      LOGD("%s: mmitest: soundtrigger abort %d \n\n", fn, report);
      return nullptr;
    }
    LOGD("%s: mmitest: soundtrigger:wake up happened \n\n", fn);
    ui_push_result_key(RESULT_KEY_PASS);
  }
}

int test_soundtrigger_start(void) {
  const char* fn = __func__;
  soundtrigger_row = 2;
  ui_clear_screen();
  ui_set_title("> Test Soundtrigger");
  ui_set_style_colour(UI_STYLE_TEXT);
  ui_draw_text_line(soundtrigger_row, 0, "Soundtrigger being Initializing...");
  gr_flip();
  init_line(fn, __LINE__);

  soundtrigger_test_init();
  init_line(fn, __LINE__);
  ssize_t size = -1;
  int written = soundtrigger_test_load_module(&size);
  init_line(fn, __LINE__);

  int result = UI_RESULT_FAIL;
  if (size <= 0 || (written != size && written != 1)) {
    log_failure(errno, __LINE__, "%s: load dsp firmware fail! %d IN\n", fn, __LINE__);
    draw_at_row(UI_STYLE_RED, "Initialization Failed! Please Try Again!");
    clock_sleep_ms(kVerdictMs);
  } else {
    ui_clear_rows(soundtrigger_row, 1);
    ui_set_style_colour(UI_STYLE_GREEN);
    int after = ui_draw_text_line(
        soundtrigger_row, 0, "Initialization Complete, Press \"Start\" to Start Recognition...");
    gr_flip();
    if (wait_for_start(after - soundtrigger_row) == UI_RESULT_NEXT) result = recognise(fn);
  }

  bool pass = result == UI_RESULT_PASS;
  ui_set_style_colour(pass ? UI_STYLE_GREEN : UI_STYLE_RED);
  soundtrigger_row = ui_draw_text_line(soundtrigger_row, 0, pass ? "Test Pass!" : "Test Fail!");
  gr_flip();
  clock_sleep_ms(kVerdictMs);

  clean_up();
  set_case_result(CASE_SOUNDTRIGGER, result);
  return result;
}
