// Key test (case 3): every configured hardware key must be pressed before
// the deadline; judged by the program.
#include <errno.h>
#include <time.h>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"

namespace {

const int kKeyTestSeconds = 20;
const int kFirstKeyRow = 4;

// Draws every key label, green once pressed, red until then. Returns the row
// of the result line.
int draw_keys(void) {
  int row = kFirstKeyRow;
  for (int i = 0; i < key_cnt; i++, row++) {
    ui_set_style_colour(key_info[i].state ? UI_STYLE_GREEN : UI_STYLE_RED);
    ui_draw_text_line(row, 0, key_info[i].label);
  }
  return row + 2;
}

int tested_count(void) {
  int n = 0;
  for (int i = 0; i < key_cnt; i++) n += key_info[i].state != 0;
  return n;
}

}  // namespace

int test_key_start(void) {
  struct timespec deadline;
  clock_now(&deadline);
  deadline.tv_sec += kKeyTestSeconds;
  LOGD("%s: mmitest start\n", __func__);
  // A key left over from the previous screen must not count as a press.
  ui_clear_key_queue();
  ui_clear_screen();
  ui_set_title("> Test Key");
  ui_set_style_colour(UI_STYLE_GREEN);
  ui_draw_text_line(2, 0, "Please Press the Keys!");
  for (int i = 0; i < key_cnt; i++) key_info[i].state = 0;

  bool timed_out = false;
  int result_row;
  for (;;) {
    result_row = draw_keys();
    gr_flip();
    if (timed_out || tested_count() == key_cnt) break;
    int key = ui_wait_key(&deadline);
    LOGD("%s: mmitest key = %d\n", __func__, key);
    if (key == ETIMEDOUT) {
      timed_out = true;
      continue;
    }
    for (int i = 0; i < key_cnt; i++) {
      if (!key_info[i].state && key_info[i].key == key) key_info[i].state = 1;
    }
    LOGD("%s: mmitest count=%d\n", __func__, tested_count());
  }

  LOGD("%s: mmitest key over\n", __func__);
  int verdict;
  if (timed_out) {
    ui_set_style_colour(UI_STYLE_RED);
    ui_draw_text_line(result_row, 0, "Test Fail!");
    verdict = RESULT_FAIL;
  } else {
    ui_set_style_colour(UI_STYLE_GREEN);
    ui_draw_text_line(result_row, 0, "Test Pass!");
    verdict = RESULT_PASS;
  }
  gr_flip();
  clock_sleep_ms(1000);
  set_case_result(CASE_KEY, verdict);
  return verdict;
}
