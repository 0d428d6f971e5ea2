// Magnetic field test (case 32): a HAL reader takes the first reading as the
// reference and waits until each axis moved far enough from it, while a
// display thread shows the readings; the reader's pass ends the operator's
// key wait.
//
// Threads: the handler runs on the UI thread; it joins the display thread and
// waits for its reader only so long (sensor_reader.h): one still inside the
// HAL's poll then is given up, and the case fails. The reader and the display
// share the last event and the axis bits under mag_lock; the flags are
// atomics.
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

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

pthread_mutex_t mag_lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t mag_wake = PTHREAD_COND_INITIALIZER;
std::atomic<int> mag_running{0};
std::atomic<int> mag_passed{0};
unsigned char mag_bits = 0;      // bit 0 azimuth, 1 pitch, 2 roll; under mag_lock
unsigned long mag_sequence = 0;  // polls handed to the display; under mag_lock
sensors_event_t mag_last;        // under mag_lock
bool mag_have_reference = false;
float mag_reference[3];
int mag_index = -1;
int mag_value_row = 0;

void wake_display(void) {
  pthread_mutex_lock(&mag_lock);
  mag_sequence++;
  pthread_cond_broadcast(&mag_wake);
  pthread_mutex_unlock(&mag_lock);
}

void msensor_thread(sensor_reader* reader) {
  const struct sensor_t& sensor = sensor_list[mag_index];
  LOGD("%s: activate sensor: %s success! type = %d.\n", __func__, sensor.name, sensor.type);
  sensors_event_t events[100];
  clock_sleep_ms(1000);
  int n = sensor_reader_poll(reader, nullptr, events, 100);
  if (n == SENSOR_READER_GIVEN_UP) return;
  LOGD("%s: mmitest: discard the first time data, data_num = %d\n", __func__, n);
  while (mag_running) {
    n = sensor_reader_poll(reader, nullptr, events, 100);
    if (n == SENSOR_READER_GIVEN_UP) return;
    LOGD("%s: device poll data_num = %d\n", __func__, n);
    if (n < 0) {
      LOGD("%s: device poll failed!\n\n", __func__);
      break;
    }
    pthread_mutex_lock(&mag_lock);
    for (int i = 0; i < n; i++) {
      mag_last = events[i];
      if (events[i].type != sensor.type) continue;
      if (!mag_have_reference) {
        for (int axis = 0; axis < 3; axis++) mag_reference[axis] = events[i].data[axis];
        mag_have_reference = true;
        continue;
      }
      for (int axis = 0; axis < 3; axis++) {
        if (msensor_axis_moved(mag_reference[axis], events[i].data[axis])) {
          mag_bits |= (unsigned char)(1u << axis);
        }
      }
    }
    bool all = mag_bits == 7;
    mag_sequence++;
    pthread_cond_broadcast(&mag_wake);
    pthread_mutex_unlock(&mag_lock);
    if (all) {
      mag_passed = 1;
      mag_running = 0;
      wake_display();
      break;
    }
  }
}

void mag_off(void) { sensor_disable("Magnetic field Sensor"); }

void draw_magnetic_lines(const char* const texts[3], unsigned char bits) {
  ui_clear_rows(mag_value_row, 3);
  for (int axis = 0; axis < 3; axis++) {
    ui_set_style_colour(bits & (1u << axis) ? UI_STYLE_GREEN : UI_STYLE_TEXT);
    ui_draw_text_line(mag_value_row + axis, 0, texts[axis]);
  }
  gr_flip();
}

void* Msensor_show(void*) {
  static const char* const kLabels[3] = {"Azimuth:", "Pitch:", "Roll:"};
  char lines[3][64];
  char values[3][16];
  for (int axis = 0; axis < 3; axis++) {
    snprintf(values[axis], sizeof(values[axis]), "0.0");
    snprintf(lines[axis], sizeof(lines[axis]), "%s  %s", kLabels[axis], values[axis]);
  }
  const char* const texts[3] = {lines[0], lines[1], lines[2]};
  unsigned char bits = 0;
  unsigned long seen = 0;
  pthread_mutex_lock(&mag_lock);
  seen = mag_sequence;
  while (mag_running) {
    while (mag_running && mag_sequence == seen) pthread_cond_wait(&mag_wake, &mag_lock);
    if (!mag_running) break;
    seen = mag_sequence;
    sensors_event_t last = mag_last;
    bits = mag_bits;
    pthread_mutex_unlock(&mag_lock);
    for (int axis = 0; axis < 3; axis++) {
      snprintf(values[axis], sizeof(values[axis]), "%5.1f", last.data[axis]);
      snprintf(lines[axis], sizeof(lines[axis]), "%s  %5.1f", kLabels[axis], last.data[axis]);
    }
    LOGD("%s: mmi test msensor data: <%s,%s,%s>\n\n", __func__, values[0], values[1], values[2]);
    draw_magnetic_lines(texts, bits);
    pthread_mutex_lock(&mag_lock);
  }
  sensors_event_t last = mag_last;
  bits = mag_bits;
  pthread_mutex_unlock(&mag_lock);
  if (mag_passed) {
    for (int axis = 0; axis < 3; axis++) {
      snprintf(lines[axis], sizeof(lines[axis]), "%s  %5.1f", kLabels[axis], last.data[axis]);
    }
    draw_magnetic_lines(texts, bits);
    ui_push_result_key(RESULT_KEY_PASS);
    ui_set_style_colour(UI_STYLE_GREEN);
    ui_draw_text_line(12, 0, "Test Pass!");
    gr_flip();
    LOGD("%s: mmitest msensor test pass\n", __func__);
    clock_sleep_ms(1000);
  }
  return nullptr;
}

}  // namespace

int msensor_axis_moved(float reference, float value) {
  if (!sensor_value_fits_int(reference) || !sensor_value_fits_int(value)) return 0;
  // |d| truncated is above 20 exactly when |d| is at least 21.
  return fabs((double)reference - (double)value) >= 21.0;
}

int test_msensor_start(void) {
  int64_t start = sensor_now_seconds();
  int row = sensor_start_screen("> Test Magnetic");
  row = ui_draw_text_line(row, 0, "Magnetic field Sensor");
  int state = sensor_hal_open_step(&row);
  row = ui_draw_text_line(row, 0, "Magnetic Sensor Testing...");
  row = ui_draw_text_line(row, 0, "Please Shaking the Phone!");
  mag_value_row = row;
  gr_flip();

  int result = RESULT_UNTESTED;
  mag_index = sensor_enable_on_screen(state, &row, "Magnetic field Sensor", __func__, "msensor");
  if (mag_index >= 0) {
    // The reader may pass before the wait begins: its key must stay.
    ui_clear_key_queue();
    pthread_mutex_lock(&mag_lock);
    mag_bits = 0;
    mag_have_reference = false;
    memset(&mag_last, 0, sizeof(mag_last));
    pthread_mutex_unlock(&mag_lock);
    mag_passed = 0;
    mag_running = 1;
    pthread_t display;
    sensor_reader* reader = sensor_reader_start(msensor_thread, __func__);
    bool showing = sensor_start_thread(&display, Msensor_show, __func__);
    result = ui_handle_button_keep_keys(nullptr, nullptr, nullptr);
    mag_running = 0;
    wake_display();
    struct timespec grace = sensor_reader_grace();
    bool answered = reader == nullptr || sensor_reader_end(reader, &grace, mag_off) == 0;
    // The display waits only for the reader's wake-ups and the cleared flag.
    if (showing) pthread_join(display, nullptr);
    sensor_disable("Magnetic field Sensor");
    if (!answered) {
      result = RESULT_FAIL;
      sensor_draw_no_answer(12);
    }
  }
  gr_flip();
  set_case_result(CASE_MAGNETIC, result);
  LOGD("%s: mmitest casetime msensor is %ld s\n", __func__, (long)sensor_seconds_since(start));
  return result;
}
