// Emergency call test (case 26): brings the protocol stack up, waits for a
// network registration and dials 112 for the operator to judge the voice
// path.
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <time.h>

#include "cases/case_handlers.h"
#include "cases/modem.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"
#include "base/log.h"
#include "base/case_ids.h"
#include "base/results.h"

namespace {

const int kStackTimeoutS = 100;
const int kRegisterTimeoutMs = 100 * 1000;
const int kRegisterPollMs = 2000;

int64_t now_ms() {
  struct timespec ts;
  clock_now(&ts);
  return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

void show_failure(int row) {
  ui_set_style_colour(UI_STYLE_RED);
  ui_draw_text_line(row, 0, "Open Stack Failed, Please Wait!");
  gr_flip();
  clock_sleep_ms(1000);
}

// Home, roaming, or emergency service only.
bool tel_state_registered(int state) { return state == 1 || state == 5 || state == 8; }

// One "AT+CREG?" round: the registration state when the report mode is 2,
// else -1. A failed exchange or an answer without "CREG" and its numbers
// counts as not registered.
int registration_state(int fd) {
  char answer[512];
  if (tel_send_at(fd, "AT+CREG?", answer, sizeof(answer), 0) < 0) return -1;
  char* cursor = strstr(answer, "CREG");
  if (cursor == nullptr) return -1;
  LOGD("%s: +CREG =%s\n", "test_tel_start", cursor);
  int mode;
  if (at_skip_past_colon(&cursor) < 0 || at_next_int(&cursor, &mode) < 0) return -1;
  LOGD("%s: get ps mode=%d\n", "test_tel_start", mode);
  if (mode != 2) return -1;
  int state;
  if (at_next_int(&cursor, &state) < 0) return -1;
  LOGD("%s: get ps state=%d\n", "test_tel_start", state);
  return state;
}

// Brings the stack up and waits for a registration; 0 when the call may be
// dialled.
int wait_for_network(int fd, int message_row) {
  pthread_mutex_lock(&modem_lock);
  tel_send_at(fd, "AT+SFUN=2", nullptr, 0, 0);
  int stack = tel_send_at(fd, "AT+SFUN=4", nullptr, 0, kStackTimeoutS);
  pthread_mutex_unlock(&modem_lock);
  if (stack < 0) {
    show_failure(message_row);
    return -1;
  }
  const int64_t start = now_ms();
  for (;;) {
    if (tel_state_registered(registration_state(fd))) return 0;
    clock_sleep_ms(kRegisterPollMs);
    if (now_ms() - start > kRegisterTimeoutMs) {
      log_failure(ETIMEDOUT, 3, "%s: mmitest tel test failed", "test_tel_start");
      show_failure(message_row);
      return -1;
    }
  }
}

}  // namespace

int test_tel_start(void) {
  ui_clear_screen();
  ui_set_title("> Test Tel");
  ui_set_style_colour(UI_STYLE_GREEN);
  int row = ui_draw_text_line(2, 0, "Call in 112...");
  const int message_row = ui_draw_text_line(row, 0, "Please Pay Attention to the Voice!");
  gr_flip();

  char path[32];
  modem_channel_path(path, sizeof(path), 2);
  LOGD("%s: mmitest tel test %s\n", __func__, path);
  int fd = kdev_open(path, O_RDWR);
  if (fd < 0) {
    log_failure(errno, 1, "%s: mmitest tel test failed", __func__);
    set_case_result(CASE_TEL, RESULT_FAIL);
    return UI_RESULT_FAIL;
  }

  int ret = UI_RESULT_FAIL;
  if (wait_for_network(fd, message_row) == 0) {
    tel_send_at(fd, "ATD112@1,#;", nullptr, 0, 0);
    ui_set_style_colour(UI_STYLE_GREEN);
    ui_draw_text_line(message_row, 0, "Be Calling...");
    clock_sleep_ms(200);
    tel_send_at(fd, "AT+SSAM=1", nullptr, 0, 0);
    gr_flip();
    ret = ui_handle_button("PASS", nullptr, "FAIL");
    // A dialled call is always hung up.
    tel_send_at(fd, "ATH", nullptr, 0, 0);
    tel_send_at(fd, "AT", nullptr, 0, 0);
  }
  at_channel_forget(fd);
  kdev_close(fd);
  set_case_result(CASE_TEL, ret);
  return ret;
}
