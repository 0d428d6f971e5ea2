// Pressure test (case 36): a HAL reader waits for a new reading within the
// plausible range; its pass ends the operator's key wait.
//
// Threads: the handler runs on the UI thread, clears the running flag after
// its key wait and waits for its reader only so long (sensor_reader.h): one
// still inside the HAL's poll then is given up, and the case fails. The flags
// are atomics; the last reading is the reader's.
#include <stdio.h>
#include <time.h>

#include <atomic>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/sensor_cases.h"
#include "cases/sensor_hal.h"
#include "cases/sensor_reader.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"

namespace {

std::atomic<int> pres_running{0};
std::atomic<int> pres_passed{0};
float pres_last = 0;
int pres_index = -1;
int pres_value_row = 0;

void psensor_thread(sensor_reader* reader) {
  const struct sensor_t& sensor = sensor_list[pres_index];
  LOGD("%s: activate sensor success!!!: sensor name = %s, type_num = %d;\n", __func__, sensor.name,
       sensor.type);
  sensors_event_t events[16];
  for (;;) {
    int n = sensor_reader_poll(reader, __func__, events, 16);
    if (n == SENSOR_READER_GIVEN_UP) return;
    if (n < 0) break;
    for (int i = 0; i < n; i++) {
      const sensors_event_t& e = events[i];
      sensor_log_event_version(__func__, &e);
      LOGD("%s: (type_num = %d, data.type = %d)!!\n", __func__, sensor.type, e.type);
      if (e.type != sensor.type) continue;
      float p = e.data[0];
      LOGD("%s: mmitest pressure value=<%5.1f>\n\n", __func__, p);
      if (pressure_reading_counts(p, pres_last)) pres_passed = 1;
      pres_last = p;
      char text[64];
      snprintf(text, sizeof(text), "%s %5.1f hPa", "Pressure Sensor Value:", p);
      ui_clear_rows(pres_value_row, 2);
      ui_set_style_colour(pres_passed ? UI_STYLE_GREEN : UI_STYLE_RED);
      ui_draw_text_line(pres_value_row, 0, text);
      gr_flip();
    }
    if (pres_passed) {
      ui_push_result_key(RESULT_KEY_PASS);
      ui_set_style_colour(UI_STYLE_GREEN);
      ui_draw_text_line(pres_value_row + 2, 0, "Test Pass!");
      gr_flip();
      clock_sleep_ms(1000);
      break;
    }
    if (!pres_running) break;
  }
}

void pres_off(void) { sensor_disable("Pressure"); }

}  // namespace

int pressure_reading_counts(float value, float previous) {
  return value >= 900 && value <= 1100 && value != previous;
}

int test_psensor_start(void) {
  pres_passed = 0;
  pres_last = 0;
  int64_t start = sensor_now_seconds();
  int row = sensor_start_screen("> Test Pressure");
  int state = sensor_hal_open_step(&row);
  row = ui_draw_text_line(row, 0, "Pressure Sensor Testing...");
  pres_value_row = row;
  gr_flip();

  int result = RESULT_UNTESTED;
  pres_index = sensor_enable_on_screen(state, &row, "Pressure", __func__, "Psensor");
  if (pres_index >= 0) {
    ui_clear_key_queue();
    pres_running = 1;
    sensor_reader* reader = sensor_reader_start(psensor_thread, __func__);
    result = ui_handle_button_keep_keys(nullptr, nullptr, nullptr);
    pres_running = 0;
    struct timespec grace = sensor_reader_grace();
    bool answered = reader == nullptr || sensor_reader_end(reader, &grace, pres_off) == 0;
    sensor_disable("Pressure");
    if (!answered) {
      result = RESULT_FAIL;
      sensor_draw_no_answer(pres_value_row + 2);
    }
  }
  set_case_result(CASE_PRESSURE, result);
  LOGD("%s: mmitest casetime lsensor is %ld s\n", __func__, (long)sensor_seconds_since(start));
  return result;
}
