// Audio loopback and receiver tests: the operator listens and judges.
#include "cases/audio_cases.h"

#include <errno.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdio.h>
#include <string.h>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/audio_pipe.h"
#include "cases/case_handlers.h"
#include "cases/modem.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"

namespace {

const int kLoopCmdBytes = 89;
const int kLoopVolume = 8;
const int kLoopType = 2;
const int kLoopFormat = 3;
const int kLoopSettleMs = 5;

// Posted by the UI thread once the operator's key was taken.
sem_t receiver_sem;

// Sends one loop command on the SIM 1 channel; the channel's exchange lock
// keeps it apart from start-up's exchanges.
void send_loop_command(const char* cmd) { modem_send_at(-1, cmd, nullptr, 0, 0); }

void send_text(const char* cmd) {
  LOGD("%s: write:%s\n", "receiver_thread", cmd);
  SendAudioTestCmd(reinterpret_cast<const unsigned char*>(cmd), (int)strlen(cmd));
}

int run_loopback(case_id id, const char* title, const char* text, int mode, int in_device) {
  ui_clear_screen();
  ui_set_title(title);
  ui_clear_rows(2, 2);
  ui_set_style_colour(UI_STYLE_TEXT);
  ui_draw_text_line(2, 0, text);
  gr_flip();

  at_cmd_audio_loop(0, 0, 0, 0, 0, 0);
  clock_sleep_ms(kLoopSettleMs);
  at_cmd_audio_loop(1, mode, kLoopVolume, kLoopType, kLoopFormat, 0);
  at_cmd_change_outindevice(2, in_device);
  int result = ui_handle_button("PASS", nullptr, "FAIL");
  at_cmd_audio_loop(0, mode, kLoopVolume, kLoopType, kLoopFormat, 0);
  set_case_result(id, result);
  return result;
}

}  // namespace

int at_cmd_audio_loop(int enable, int mode, int volume, int type, int format, int delay) {
  if (volume > AUDIO_LOOP_MAX_VOLUME) volume = AUDIO_LOOP_MAX_VOLUME;
  LOGD("%s: mmitest en:%d,mode:%d,vol:%d,type:%d,format:%d,delay:%d\n", __func__, enable, mode,
       volume, type, format, delay);
  char cmd[kLoopCmdBytes];
  snprintf(cmd, sizeof(cmd), "AT+VMVLOOP=%d,%d,%d,%d,%d,%d", enable, mode, volume, type, format,
           delay);
  send_loop_command(cmd);
  return 0;
}

int at_cmd_change_outindevice(int out_device, int in_device) {
  LOGD("%s: mmitest:outdevice:%d,indevice:%d\n", __func__, out_device, in_device);
  char cmd[kLoopCmdBytes];
  snprintf(cmd, sizeof(cmd), "AT+VMVLOOP=4,,,,,,%d,%d", out_device, in_device);
  send_loop_command(cmd);
  return 0;
}

int test_main_loopback_start(void) {
  return run_loopback(CASE_MAIN_LOOPBACK, "> Test Main Loopback",
                      "Please Test the Mic&Speaker Loop...", 1, 1);
}

int test_assis_loopback_start(void) {
  return run_loopback(CASE_ASSIS_LOOPBACK, "> Test Assis Loopback",
                      "Please Test the Mic&Receiver Loop...", 3, 2);
}

void* receiver_thread(void* arg) {
  int mode = *static_cast<unsigned char*>(arg);
  if (mode != 1) {
    LOGD("%s: not receiver type t_mode=%d\n", __func__, mode);
    return nullptr;
  }
  char start[256];
  snprintf(start, sizeof(start),
           "out_devices_test=1;test_stream_route=%d;samplerate=44100;channels=2;filepath=%s;", 1,
           RECEIVER_SAMPLE);
  send_text(start);
  while (sem_wait(&receiver_sem) != 0 && errno == EINTR) {
  }
  send_text("out_devices_test=0");
  return nullptr;
}

int test_receiver_start(void) {
  sem_init(&receiver_sem, 0, 0);
  ui_clear_screen();
  ui_set_title("> Test Receiver");
  ui_set_style_colour(UI_STYLE_TEXT);
  ui_draw_text_line(2, 0, "Audio is Playing on the Receiver...");
  gr_flip();

  static unsigned char mode = 1;
  pthread_t player;
  int err = pthread_create(&player, nullptr, receiver_thread, &mode);
  if (err != 0) log_failure(err, __LINE__, "%s: receiver_thread start failed", __func__);
  int result = ui_handle_button("PASS", nullptr, "FAIL");
  sem_post(&receiver_sem);
  // The stop command is sent before the verdict is stored.
  if (err == 0) pthread_join(player, nullptr);
  sem_destroy(&receiver_sem);
  set_case_result(CASE_RECEIVER, result);
  return result;
}
