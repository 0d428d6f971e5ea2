// RTC test (case 24): shows the date and time and checks that three ticks of
// the seconds take between two and three seconds.
#include <stdint.h>
#include <sys/time.h>
#include <time.h>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"

namespace {

const int kTicks = 3;
const int64_t kMinElapsedUs = 2000001;
const int64_t kMaxElapsedUs = 2999998;

int64_t time_of_day_us(void) {
  struct timeval tv = {0, 0};
  clock_time_of_day(&tv);
  return (int64_t)tv.tv_sec * 1000000 + tv.tv_usec;
}

// Draws the date and time of `t` in rows 2 and 3.
void draw_clock(time_t t) {
  struct tm local = {};
  char date[32] = "";
  char time_text[32] = "";
  if (clock_local_time(t, &local) != nullptr) {
    strftime(date, sizeof(date), "Data:%Y/%m/%d", &local);
    strftime(time_text, sizeof(time_text), "Time:%I:%M:%S", &local);
  }
  ui_clear_rows(2, 3);
  ui_set_style_colour(UI_STYLE_GREEN);
  ui_draw_text_line(ui_draw_text_line(2, 0, date), 0, time_text);
}

}  // namespace

int test_rtc_start(void) {
  ui_clear_screen();
  ui_set_title("> Test RTC");
  gr_flip();

  const int64_t start_us = time_of_day_us();
  time_t last = clock_wall();
  LOGD("%s: start gettimeofday time last is %ld\n", __func__, (long)last);

  // No pause: a tick is seen as soon as the second changes.
  bool first = true;
  for (int ticks = 0; ticks < kTicks;) {
    time_t now = clock_wall();
    draw_clock(now);
    if (first) {
      gr_flip();
      first = false;
    }
    if (now != last) {
      last = now;
      gr_flip();
      ticks++;
    }
  }

  const int64_t elapsed = time_of_day_us() - start_us;
  gr_flip();
  LOGD("%s: time_use time is %d\n", __func__, (int)elapsed);
  const bool pass = elapsed >= kMinElapsedUs && elapsed <= kMaxElapsedUs;
  ui_set_style_colour(pass ? UI_STYLE_GREEN : UI_STYLE_RED);
  ui_draw_text_line(4, 0, pass ? "Test Pass!" : "Test Fail!");
  gr_flip();
  clock_sleep_ms(1000);
  const int result = pass ? RESULT_PASS : RESULT_FAIL;
  set_case_result(CASE_RTC, result);
  return result;
}
