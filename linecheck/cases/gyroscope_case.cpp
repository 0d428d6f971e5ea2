// Gyroscope test (case 34): a HAL reader watches the gyroscope for 19
// seconds until each axis turned far enough; judged by the program.
//
// Threads: the handler runs on the UI thread and waits for its reader only so
// long (sensor_reader.h): one still inside the HAL's poll then is given up,
// and the case fails. The verdict is an atomic; the rows and the sensor's
// index are set before the reader starts.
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
#include "display/menu.h"
#include "platform/host/clock.h"

namespace {

std::atomic<int> gyro_verdict{RESULT_UNTESTED};
int gyro_rows[3];
int gyro_index = -1;

// How long the gyroscope reader watches the sensor.
const int kGyroWatchMs = 19000;

void gsensor_thread(sensor_reader* reader) {
  int passed[3] = {0, 0, 0};
  const struct sensor_t& sensor = sensor_list[gyro_index];
  LOGD("%s: activate sensor: %s success!!! type_num = %d.\n", __func__, sensor.name, sensor.type);
  static const char* const kPassLogs[3] = {"%s: x_pass\n", "%s: y_pass\n", "%s: z_pass\n"};
  struct timespec start;
  clock_now(&start);
  sensors_event_t events[16];
  for (;;) {
    ui_set_style_colour(UI_STYLE_GREEN);
    int n = sensor_reader_poll(reader, __func__, events, 16);
    if (n == SENSOR_READER_GIVEN_UP) return;
    if (n < 0) break;
    for (int i = 0; i < n; i++) {
      const sensors_event_t& e = events[i];
      sensor_log_event_version(__func__, &e);
      if (e.type == sensor.type) {
        LOGD("%s: mmitest value=<%5.1f,%5.1f,%5.1f>\n\n", __func__, e.data[0], e.data[1],
             e.data[2]);
        for (int axis = 0; axis < 3; axis++) {
          if (passed[axis] || !gsensor_axis_passes(e.data[axis])) continue;
          passed[axis] = 1;
          LOGD(kPassLogs[axis], __func__);
          ui_draw_text_line(gyro_rows[axis], 6, "Pass!");
          gr_flip();
        }
        clock_sleep_ms(2);
      } else if (e.type == SENSOR_TYPE_META_DATA) {
        LOGD("%s: data flush completed!\n", __func__);
      }
    }
    struct timespec now;
    clock_now(&now);
    if (timespec_diff_ms(&now, &start) > kGyroWatchMs || (passed[0] && passed[1] && passed[2]))
      break;
  }
  gyro_verdict = passed[0] && passed[1] && passed[2] ? RESULT_PASS : RESULT_FAIL;
}

void gyro_off(void) { sensor_disable("Gyroscope Sensor"); }

}  // namespace

int gsensor_axis_passes(float value) {
  if (!sensor_value_fits_int(value)) return 0;
  int v = (int)value;
  if (v > 10000) v /= 1000;
  return (v >= 4 && v <= 6) || (v >= -6 && v <= -4);
}

int test_gsensor_start(void) {
  gyro_verdict = RESULT_UNTESTED;
  int64_t start = sensor_now_seconds();
  int row = sensor_start_screen("> Test Gyroscope");
  int state = sensor_hal_open_step(&row);
  row = ui_draw_text_line(row, 0, "Gyroscope Sensor Testing...");
  row = ui_draw_text_line(row, 0, "Please Shaking the Phone!");
  ui_set_style_colour(UI_STYLE_GREEN);
  static const char* const kAxes[3] = {"X-axis:", "Y-axis:", "Z-axis:"};
  for (int axis = 0; axis < 3; axis++) {
    gyro_rows[axis] = row;
    row = ui_draw_text_line(row, 0, kAxes[axis]);
  }
  gr_flip();

  gyro_index = sensor_enable_on_screen(state, &row, "Gyroscope Sensor", __func__, "msensor");
  if (gyro_index >= 0) {
    start = sensor_now_seconds();
    // The reader ends itself after its watch; one whose poll has not
    // returned by then and a grace is switched off and given up on.
    struct timespec bound;
    clock_now(&bound);
    timespec_add_ms(&bound, kGyroWatchMs + SENSOR_READER_GRACE_MS);
    sensor_reader* reader = sensor_reader_start(gsensor_thread, __func__);
    if (reader == nullptr) {
      gyro_verdict = RESULT_FAIL;
    } else if (sensor_reader_end(reader, &bound, gyro_off) != 0) {
      gyro_verdict = RESULT_FAIL;
      sensor_draw_no_answer(row++);
    }
    sensor_draw_verdict(row, gyro_verdict);
    gr_flip();
    sensor_disable("Gyroscope Sensor");
  }
  int verdict = gyro_verdict;
  set_case_result(CASE_GYROSCOPE, verdict);
  LOGD("%s: mmitest casetime gsensor is %ld s\n", __func__, (long)sensor_seconds_since(start));
  return verdict;
}
