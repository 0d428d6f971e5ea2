// LED test (case 44): a worker blinks the blue, red and green LEDs in turn
// while the operator judges.
#include <pthread.h>
#include <string.h>

#include <atomic>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/panel_nodes.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"

namespace {

const int kBlinkMs = 500;
const int kLedOn = 200;
const int kMessageRow = 6;

// Shared by the handler and its worker; the worker reads it once per blink.
std::atomic<bool> led_running{false};

struct led_step {
  const char* path;
  const char* message;
  ui_style style;
};

const led_step kSteps[] = {
    {LED_BLUE, "The Blue LED is Blinking", UI_STYLE_BLUE},
    {LED_RED, "The Red LED is Blinking", UI_STYLE_RED},
    {LED_GREEN, "The Green LED is Blinking", UI_STYLE_GREEN},
};

}  // namespace

void* led_thread(void*) {
  int pos = text_cols / 2 - (4 * cwidth) / ewidth - 1;
  LOGD("%s: mmitest cwidth = %d,ewidth=%d,pos= %d\n", __func__, cwidth, ewidth, pos);
  clock_sleep_ms(kBlinkMs);
  for (int loop = 1; led_running; loop++) {
    const led_step& s = kSteps[(loop - 1) % 3];
    LOGD("%s: get led name: %s! loop = %d!\n", __func__, s.path, loop);
    LedSetValue(s.path, kLedOn);
    ui_set_style_colour(s.style);
    ui_draw_text_line(kMessageRow, pos, s.message);
    gr_flip();
    clock_sleep_ms(kBlinkMs);
    LedSetValue(s.path, 0);
    ui_clear_rows(kMessageRow, 1);
    gr_flip();
  }
  return nullptr;
}

int test_led_start(void) {
  ui_clear_screen();
  ui_set_title("> Test LED");
  ui_set_style_colour(UI_STYLE_GREEN);
  ui_draw_text_line(2, 0, "The LED is Flickering!");
  gr_flip();
  LOGD("%s: mmitest start\n", __func__);

  led_running = true;
  pthread_t worker;
  int err = pthread_create(&worker, nullptr, led_thread, nullptr);
  if (err != 0) {
    log_failure(err, __LINE__, "%s: mmitest led_thread start failed", __func__);
  }
  clock_sleep_ms(10);
  int ret = ui_handle_button("PASS", nullptr, "FAIL");
  led_running = false;
  if (err == 0) pthread_join(worker, nullptr);
  set_case_result(CASE_LED, ret);
  return ret;
}
