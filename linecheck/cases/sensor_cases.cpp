// Sensor tests: accelerometer (case 31), magnetic field (32), gyroscope
// (34), light and proximity (35) and pressure (36). Each draws its screen,
// runs a reader thread that watches the sensor until it shows the movement
// or change asked for, and stores its verdict.
//
// Threads: the handler runs on the UI thread and waits for its reader (and,
// for the magnetic test, joins the display thread) before it stores the
// verdict. A HAL reader is waited for only so long (sensor_reader.h): one
// still inside the HAL's poll then is given up, and the case fails. The
// flags shared with the threads are atomics; the magnetic reader and display
// share the last event and the axis bits under one mutex.
#include "cases/sensor_cases.h"

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <linux/input.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cmath>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/input_devices.h"
#include "cases/sensor_hal.h"
#include "cases/sensor_reader.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"

namespace {

const unsigned long kAccelGetAxes = 0x80044D27;
const unsigned long kAccelSetFtFlag = 0x40044D40;
const char kAccelChip[] = "/dev/mxc400x";
// Longest wait for one event of an input device sensor.
const int kInputWaitMs = 1000;

int draw(int row, int column, const char* text) { return ui_draw_text_line(row, column, text); }

void draw_verdict(int row, int verdict) {
  if (verdict == 2) {
    ui_set_style_colour(UI_STYLE_RED);
    draw(row, 0, "Test Fail!");
  } else if (verdict == 1) {
    ui_set_style_colour(UI_STYLE_GREEN);
    draw(row, 0, "Test Pass!");
  } else {
    ui_set_style_colour(UI_STYLE_TEXT);
    draw(row, 0, "Test Unfinish!");
  }
}

// The handler gave up on its reader: the case fails, and says why.
void draw_no_answer(int row) {
  ui_set_style_colour(UI_STYLE_RED);
  draw(row, 0, SENSOR_NO_ANSWER_TEXT);
  gr_flip();
}

void draw_open_failed(int* row) {
  ui_set_style_colour(UI_STYLE_RED);
  *row = draw(*row, 0, "Open Sensor Failed!!");
  gr_flip();
}

// After the HAL open step (its result in state): switches the HAL sensor
// `name` on and returns its index, or shows the failure and returns -1 (a
// second later when the HAL did not open). label names the sensor in the
// log line of the index.
int enable_hal_sensor(int state, int* row, const char* name, const char* who, const char* label) {
  if (state < 0) {
    draw_open_failed(row);
    clock_sleep_ms(1000);
    return -1;
  }
  int index = sensor_enable(name);
  LOGD("%s: test %s ID is %d~\n", who, label, index);
  if (index < 0) draw_open_failed(row);
  return index;
}

bool start_thread(pthread_t* thread, void* (*body)(void*), const char* who) {
  int err = pthread_create(thread, nullptr, body, nullptr);
  if (err != 0) {
    LOGE("%s: mmitest thread start failed[%d][%s][%d]\n", who, err, strerror(err), __LINE__);
    return false;
  }
  return true;
}

int64_t seconds_since(int64_t start) { return sensor_now_seconds() - start; }

// Whether a HAL value is a number that an int holds: NaN, an infinity or a
// value beyond the int range (whose conversion is undefined and differs
// between targets) never passes a rule.
bool fits_int(float value) {
  return std::isfinite(value) && value > -2147483648.0f && value < 2147483648.0f;
}

// ---- Accelerometer -----------------------------------------------------

std::atomic<int> acc_verdict{0};
std::atomic<int64_t> acc_start{0};
int acc_axes = 0;  // axis count of the chip, 0 until read
int acc_rows[3];
int acc_row = 2;

void asensor_get_axies(void) {
  int fd = kdev_open(kAccelChip, O_RDWR);
  LOGD("%s: asensor_get_axies %s fd:%d\n", __func__, kAccelChip, fd);
  if (fd < 0) return;
  int axes = 0;
  if (kdev_ioctl(fd, kAccelGetAxes, &axes) < 0) {
    LOGD("%s: Set G-sensor get axies error: %s\n", __func__, strerror(errno));
  } else {
    acc_axes = axes;
  }
  if (acc_axes != 2) {
    int flag = 1;
    if (kdev_ioctl(fd, kAccelSetFtFlag, &flag) < 0) {
      LOGD("%s: Set G-sensor ftflag error: %s\n", __func__, strerror(errno));
    }
  }
  kdev_close(fd);
  LOGD("%s: asensor_get_axies %s g_axies:%d\n", __func__, kAccelChip, acc_axes);
}

void* asensor_thread(void*) {
  int passed[3] = {0, 0, 0};
  int last[3] = {0, 0, 0};
  acc_start = sensor_now_seconds();
  acc_axes = 0;  // a chip that cannot be asked keeps no count of an earlier run
  int fd = -1;
  const char* name = g_case_config.acc_dev_name;
  if (name[0] == '\0') {
    LOGD("%s: mmitest get tp sensor %s failed\n", __func__, name);
  } else {
    fd = get_sensor_name(name);
    if (fd < 0) {
      ui_set_style_colour(UI_STYLE_RED);
      acc_row = draw(acc_row, 0, "Open Sensor Failed!!");
    }
  }
  gr_flip();
  asensor_get_axies();

  static const char* const kPassLogs[3] = {"%s: x_pass\n", "%s: y_pass\n", "%s: z_pass\n"};
  struct timespec start;
  clock_now(&start);
  for (;;) {
    if (passed[0] && passed[1] && passed[2]) {
      acc_verdict = 1;
      break;
    }
    ui_set_style_colour(UI_STYLE_GREEN);
    struct input_event ev;
    if (read_input_event(nullptr, &fd, 1, kInputWaitMs, &ev) == 0 && ev.type == EV_ABS && ev.code <= 2) {
      last[ev.code] = ev.value;
    }
    for (int axis = 0; axis < 3; axis++) {
      if (passed[axis]) continue;
      if (asensor_axis_passes(last[axis]) || (axis == 2 && acc_axes == 2)) {
        passed[axis] = 1;
        LOGD(kPassLogs[axis], __func__);
        draw(acc_rows[axis], 8, "Pass!");
        gr_flip();
      }
    }
    clock_sleep_ms(2);
    struct timespec now;
    clock_now(&now);
    if (timespec_diff_ms(&now, &start) >= 20000) break;
  }
  if (acc_verdict == 0) acc_verdict = passed[0] && passed[1] && passed[2] ? 1 : 2;
  if (fd >= 0) kdev_close(fd);
  return nullptr;
}

// ---- Gyroscope ---------------------------------------------------------

std::atomic<int> gyro_verdict{0};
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
          draw(gyro_rows[axis], 6, "Pass!");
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
  gyro_verdict = passed[0] && passed[1] && passed[2] ? 1 : 2;
}

void gyro_off(void) { sensor_disable("Gyroscope Sensor"); }

// ---- Magnetic field ----------------------------------------------------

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
    draw(mag_value_row + axis, 0, texts[axis]);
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
    draw(12, 0, "Test Pass!");
    gr_flip();
    LOGD("%s: mmitest msensor test pass\n", __func__);
    clock_sleep_ms(1000);
  }
  return nullptr;
}

// ---- Light and proximity -----------------------------------------------

std::atomic<int> lp_running{0};
std::atomic<int> lp_proximity{1};
std::atomic<int> lp_proximity_events{0};
std::atomic<int> lp_lux{0};
std::atomic<int> lp_light_passed{0};
int lp_status_row = 0;
int lp_row = 0;

void lsensor_show(void) {
  ui_clear_rows(lp_status_row, 2);
  ui_set_style_colour(lp_proximity_events < 2 ? UI_STYLE_RED : UI_STYLE_GREEN);
  draw(lp_status_row, 0, lp_proximity != 0 ? "Proximity Sensor Far" : "Proximity Sensor Near");
  if (g_case_config.lux_dev_name[0] != '\0') {
    char text[64];
    snprintf(text, sizeof(text), "%s %d", "Light Sensor Lux: ", lp_lux.load());
    ui_set_style_colour(lp_light_passed ? UI_STYLE_GREEN : UI_STYLE_RED);
    draw(lp_status_row + 1, 0, text);
  }
  gr_flip();
}

int open_input(const char* name, const char* missing_log) {
  if (name[0] == '\0') {
    LOGD(missing_log, __func__, name);
    return -1;
  }
  int fd = get_sensor_name(name);
  if (fd < 0) {
    ui_set_style_colour(UI_STYLE_RED);
    lp_row = draw(lp_row, 0, "Open Sensor Failed!!");
    gr_flip();
  }
  return fd;
}

void* lsensor_thread(void*) {
  lp_row = lp_status_row + 2;
  int fds[2];
  fds[0] = open_input(g_case_config.pxy_dev_name, "%s: mmitest get pxy sensor %s failed\n");
  fds[1] = open_input(g_case_config.lux_dev_name, "%s: mmitest get lux sensor %s failed\n");
  if (g_case_config.lux_dev_name[0] == '\0') lp_light_passed = 1;
  lux_state lux = {0, 0};
  while (lp_running) {
    struct input_event ev;
    if (read_input_event(nullptr, fds, 2, kInputWaitMs, &ev) >= 0 && ev.type == EV_ABS) {
      if (ev.code == ABS_MISC) {
        if (lux_reading_passes(&lux, ev.value)) lp_light_passed = 1;
        lp_lux = ev.value;
        lsensor_show();
      } else if (ev.code == ABS_DISTANCE) {
        lp_proximity_events++;
        lp_proximity = ev.value;
        lsensor_show();
      }
    }
    if (lp_light_passed && lp_proximity_events >= 2) {
      ui_push_result_key(RESULT_KEY_PASS);
      ui_set_style_colour(UI_STYLE_GREEN);
      draw(lp_status_row + 2, 0, "Test Pass!");
      gr_flip();
      clock_sleep_ms(1000);
      break;
    }
  }
  for (int fd : fds) {
    if (fd >= 0) kdev_close(fd);
  }
  return nullptr;
}

// ---- Pressure ----------------------------------------------------------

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
      draw(pres_value_row, 0, text);
      gr_flip();
    }
    if (pres_passed) {
      ui_push_result_key(RESULT_KEY_PASS);
      ui_set_style_colour(UI_STYLE_GREEN);
      draw(pres_value_row + 2, 0, "Test Pass!");
      gr_flip();
      clock_sleep_ms(1000);
      break;
    }
    if (!pres_running) break;
  }
}

void pres_off(void) { sensor_disable("Pressure"); }

// Title and "The Info of the Sensor:" in white; returns the next row.
int start_screen(const char* title) {
  ui_clear_screen();
  ui_set_title(title);
  ui_set_style_colour(UI_STYLE_TEXT);
  return draw(2, 0, "The Info of the Sensor:");
}

}  // namespace

int64_t sensor_now_seconds(void) {
  struct timespec now;
  clock_now(&now);
  return (int64_t)now.tv_sec;
}

int sensor_hal_open_step(int* row) {
  if (sensor_hal_state < 0) {
    *row = draw(*row, 0, "Sensor is Opening, Please Wait...");
    gr_flip();
    sensor_hal_state = sensor_load();
    ui_clear_rows(*row - 1, 1);
    ui_set_style_colour(UI_STYLE_TEXT);
  } else {
    *row += 1;
  }
  return sensor_hal_state;
}

int asensor_axis_passes(int value) {
  float v = value > 10000 ? (float)value / 1000 : (float)value;
  return (v > 174 && v < 1874) || (v > -1874 && v < -174);
}

int gsensor_axis_passes(float value) {
  if (!fits_int(value)) return 0;
  int v = (int)value;
  if (v > 10000) v /= 1000;
  return (v >= 4 && v <= 6) || (v >= -6 && v <= -4);
}

int msensor_axis_moved(float reference, float value) {
  if (!fits_int(reference) || !fits_int(value)) return 0;
  // |d| truncated is above 20 exactly when |d| is at least 21.
  return fabs((double)reference - (double)value) >= 21.0;
}

int lux_reading_passes(struct lux_state* state, int value) {
  if (value != state->last) state->changes++;
  state->last = value;
  return state->changes > 1;
}

int pressure_reading_counts(float value, float previous) {
  return value >= 900 && value <= 1100 && value != previous;
}

int test_asensor_start(void) {
  acc_verdict = 0;
  int row = start_screen("> Test Accelerometer");
  row = draw(row, 0, "mxc400x");
  row++;
  row = draw(row, 0, "Accelerometer Sensor Testing...");
  row = draw(row, 0, "Please Put the Phone in X/Y/Z!");
  ui_set_style_colour(UI_STYLE_GREEN);
  static const char* const kAxes[3] = {"X-axis:", "Y-axis:", "Z-axis:"};
  for (int axis = 0; axis < 3; axis++) {
    acc_rows[axis] = row;
    row = draw(row, 0, kAxes[axis]);
  }
  acc_row = row;
  gr_flip();

  sensor_load();
  enable_sensor();
  pthread_t reader;
  acc_start = sensor_now_seconds();
  if (start_thread(&reader, asensor_thread, __func__)) pthread_join(reader, nullptr);
  int verdict = acc_verdict;
  draw_verdict(acc_row, verdict);
  gr_flip();
  disable_all_sensors();
  set_case_result(CASE_ACCELEROMETER, verdict);
  LOGD("%s: mmitest casetime asensor is %ld s\n", __func__, (long)seconds_since(acc_start));
  return verdict;
}

int test_gsensor_start(void) {
  gyro_verdict = 0;
  int64_t start = sensor_now_seconds();
  int row = start_screen("> Test Gyroscope");
  int state = sensor_hal_open_step(&row);
  row = draw(row, 0, "Gyroscope Sensor Testing...");
  row = draw(row, 0, "Please Shaking the Phone!");
  ui_set_style_colour(UI_STYLE_GREEN);
  static const char* const kAxes[3] = {"X-axis:", "Y-axis:", "Z-axis:"};
  for (int axis = 0; axis < 3; axis++) {
    gyro_rows[axis] = row;
    row = draw(row, 0, kAxes[axis]);
  }
  gr_flip();

  gyro_index = enable_hal_sensor(state, &row, "Gyroscope Sensor", __func__, "msensor");
  if (gyro_index >= 0) {
    start = sensor_now_seconds();
    // The reader ends itself after its watch; one whose poll has not
    // returned by then and a grace is switched off and given up on.
    struct timespec bound;
    clock_now(&bound);
    timespec_add_ms(&bound, kGyroWatchMs + SENSOR_READER_GRACE_MS);
    sensor_reader* reader = sensor_reader_start(gsensor_thread, __func__);
    if (reader == nullptr) {
      gyro_verdict = 2;
    } else if (sensor_reader_end(reader, &bound, gyro_off) != 0) {
      gyro_verdict = 2;
      draw_no_answer(row++);
    }
    draw_verdict(row, gyro_verdict);
    gr_flip();
    sensor_disable("Gyroscope Sensor");
  }
  int verdict = gyro_verdict;
  set_case_result(CASE_GYROSCOPE, verdict);
  LOGD("%s: mmitest casetime gsensor is %ld s\n", __func__, (long)seconds_since(start));
  return verdict;
}

int test_msensor_start(void) {
  int64_t start = sensor_now_seconds();
  int row = start_screen("> Test Magnetic");
  row = draw(row, 0, "Magnetic field Sensor");
  int state = sensor_hal_open_step(&row);
  row = draw(row, 0, "Magnetic Sensor Testing...");
  row = draw(row, 0, "Please Shaking the Phone!");
  mag_value_row = row;
  gr_flip();

  int result = 0;
  mag_index = enable_hal_sensor(state, &row, "Magnetic field Sensor", __func__, "msensor");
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
    bool showing = start_thread(&display, Msensor_show, __func__);
    result = ui_handle_button_keep_keys(nullptr, nullptr, nullptr);
    mag_running = 0;
    wake_display();
    struct timespec grace = sensor_reader_grace();
    bool answered = reader == nullptr || sensor_reader_end(reader, &grace, mag_off) == 0;
    // The display waits only for the reader's wake-ups and the cleared flag.
    if (showing) pthread_join(display, nullptr);
    sensor_disable("Magnetic field Sensor");
    if (!answered) {
      result = 2;
      draw_no_answer(12);
    }
  }
  gr_flip();
  set_case_result(CASE_MAGNETIC, result);
  LOGD("%s: mmitest casetime msensor is %ld s\n", __func__, (long)seconds_since(start));
  return result;
}

int test_lsensor_start(void) {
  lp_proximity = 1;
  lp_proximity_events = 0;
  lp_lux = 0;
  lp_light_passed = 0;
  int64_t start = sensor_now_seconds();
  int row = start_screen("> Test Light&Proximity");
  row = draw(row, 0, "mxc400x");
  row++;
  row = draw(row, 0, "Light Distance Sensor Testing...");
  lp_status_row = row;
  lsensor_show();

  sensor_load();
  enable_sensor();
  ui_clear_key_queue();
  lp_running = 1;
  pthread_t reader;
  bool reading = start_thread(&reader, lsensor_thread, __func__);
  int result = ui_handle_button_keep_keys(nullptr, nullptr, nullptr);
  lp_running = 0;
  if (reading) pthread_join(reader, nullptr);
  disable_all_sensors();
  set_case_result(CASE_LIGHT_PROXIMITY, result);
  LOGD("%s: mmitest casetime lsensor is %ld s\n", __func__, (long)seconds_since(start));
  return result;
}

int test_psensor_start(void) {
  pres_passed = 0;
  pres_last = 0;
  int64_t start = sensor_now_seconds();
  int row = start_screen("> Test Pressure");
  int state = sensor_hal_open_step(&row);
  row = draw(row, 0, "Pressure Sensor Testing...");
  pres_value_row = row;
  gr_flip();

  int result = 0;
  pres_index = enable_hal_sensor(state, &row, "Pressure", __func__, "Psensor");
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
      result = 2;
      draw_no_answer(pres_value_row + 2);
    }
  }
  set_case_result(CASE_PRESSURE, result);
  LOGD("%s: mmitest casetime lsensor is %ld s\n", __func__, (long)seconds_since(start));
  return result;
}
