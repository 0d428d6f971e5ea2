// What the sensor tests share: the opening lines of their screens, the HAL
// open step, the verdict lines, the start of their reader threads and the
// clock of their case-time log lines.
#include "cases/sensor_cases.h"

#include <pthread.h>
#include <string.h>

#include <cmath>

#include "base/log.h"
#include "base/results.h"
#include "cases/sensor_hal.h"
#include "cases/sensor_reader.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"

int64_t sensor_now_seconds(void) {
  struct timespec now;
  clock_now(&now);
  return (int64_t)now.tv_sec;
}

int sensor_hal_open_step(int* row) {
  if (sensor_hal_state < 0) {
    *row = ui_draw_text_line(*row, 0, "Sensor is Opening, Please Wait...");
    gr_flip();
    sensor_hal_state = sensor_load();
    ui_clear_rows(*row - 1, 1);
    ui_set_style_colour(UI_STYLE_TEXT);
  } else {
    *row += 1;
  }
  return sensor_hal_state;
}

int sensor_start_screen(const char* title) {
  ui_clear_screen();
  ui_set_title(title);
  ui_set_style_colour(UI_STYLE_TEXT);
  return ui_draw_text_line(2, 0, "The Info of the Sensor:");
}

void sensor_draw_verdict(int row, int verdict) {
  if (verdict == RESULT_FAIL) {
    ui_set_style_colour(UI_STYLE_RED);
    ui_draw_text_line(row, 0, "Test Fail!");
  } else if (verdict == RESULT_PASS) {
    ui_set_style_colour(UI_STYLE_GREEN);
    ui_draw_text_line(row, 0, "Test Pass!");
  } else {
    ui_set_style_colour(UI_STYLE_TEXT);
    ui_draw_text_line(row, 0, "Test Unfinish!");
  }
}

// The handler gave up on its reader: the case fails, and says why.
void sensor_draw_no_answer(int row) {
  ui_set_style_colour(UI_STYLE_RED);
  ui_draw_text_line(row, 0, SENSOR_NO_ANSWER_TEXT);
  gr_flip();
}

void sensor_draw_open_failed(int* row) {
  ui_set_style_colour(UI_STYLE_RED);
  *row = ui_draw_text_line(*row, 0, "Open Sensor Failed!!");
  gr_flip();
}

int sensor_enable_on_screen(int state, int* row, const char* name, const char* who,
                            const char* label) {
  if (state < 0) {
    sensor_draw_open_failed(row);
    clock_sleep_ms(1000);
    return -1;
  }
  int index = sensor_enable(name);
  LOGD("%s: test %s ID is %d~\n", who, label, index);
  if (index < 0) sensor_draw_open_failed(row);
  return index;
}

bool sensor_start_thread(pthread_t* thread, void* (*body)(void*), const char* who) {
  int err = pthread_create(thread, nullptr, body, nullptr);
  if (err != 0) {
    LOGE("%s: mmitest thread start failed[%d][%s][%d]\n", who, err, strerror(err), __LINE__);
    return false;
  }
  return true;
}

int64_t sensor_seconds_since(int64_t start) { return sensor_now_seconds() - start; }

bool sensor_value_fits_int(float value) {
  return std::isfinite(value) && value > -2147483648.0f && value < 2147483648.0f;
}
