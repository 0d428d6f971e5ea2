// Sensor calibrations (cases 51 to 54): the sensor hub calibrates, linecheck
// drives it through two nodes of the hub driver, shows live values while it
// runs and judges the hub's answers.
//
// Threads: the handler runs on the UI thread; an automatic calibration runs
// one display thread that polls the HAL and draws, and waits for it (for a
// bounded time, sensor_reader.h) before it switches the sensor off. The manual proximity calibration runs its worker
// (which waits for the operator's keys) and joins it.
#include "cases/sensor_cali.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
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
#include "platform/host/kernel.h"

namespace {

const int kResultBytes = 128;

// Sensor types of the hub's commands.
const int kHubAccelerometer = 1;
const int kHubMagnetic = 2;
const int kHubGyroscope = 4;
const int kHubProximity = 8;

int draw(int row, int column, const char* text) { return ui_draw_text_line(row, column, text); }

// One calibration at a time; shared with its display thread or worker.
std::atomic<int> cali_verdict{RESULT_UNTESTED};
std::atomic<int> cali_running{0};
int cali_row = 2;
int cali_value_row = 0;
int cali_index = -1;
float prox_last_shown = 1.0f;  // kept for the life of the program

// The HAL did not open: says so below the sensor's lines and leaves it on
// the screen for a second.
void show_open_failed(void) {
  ui_set_style_colour(UI_STYLE_RED);
  cali_row = draw(cali_row, 0, "Open Sensor Failed!!");
  gr_flip();
  clock_sleep_ms(1000);
}

void draw_cali_verdict(int row, int verdict) {
  if (verdict == RESULT_FAIL) {
    ui_set_style_colour(UI_STYLE_RED);
    draw(row, 0, "Sensor Cali Failed！");
  } else if (verdict == RESULT_PASS) {
    ui_set_style_colour(UI_STYLE_GREEN);
    draw(row, 0, "Sensor Cali Success！");
  } else {
    ui_set_style_colour(UI_STYLE_TEXT);
    draw(row, 0, "Sensor Cali Unfinish！");
  }
}

void write_cmd(const char* text) {
  int ret = SenCaliCmd(text);
  LOGD("%s: sensor cali cmd write:%s, ret = %d\n", __func__, text, ret);
}

void write_step(int step, int type) {
  char text[32];
  snprintf(text, sizeof(text), "%d %d 1", step, type);
  write_cmd(text);
}

// Reads the hub's answer: 0 with *value set, or -1 (logged).
int read_answer(int* value) {
  int fd = kdev_open(SENSOR_CALI_DATA, O_RDWR);
  if (fd < 0) {
    LOGE("%s: open sensor cali data: %s faild[%d][%s][%d]\n", __func__, SENSOR_CALI_DATA, errno,
         strerror(errno), __LINE__);
    return -1;
  }
  char text[kResultBytes + 1];
  memset(text, 0, sizeof(text));
  ssize_t n = kdev_read(fd, text, kResultBytes);
  int err = errno;
  kdev_close(fd);
  if (n < 1) {
    LOGE("%s: mmitest [fp:%d] read calibrator_data length error[%d][%s][%d]\n", __func__, fd, err,
         strerror(err), __LINE__);
    return -1;
  }
  text[n] = '\0';
  if (hub_answer_value(text, value) != 0) {
    LOGE("%s: calibrator_data = %s; no number\n", __func__, text);
    return -1;
  }
  LOGD("%s: calibrator_data = %s; %d\n", __func__, text, *value);
  return 0;
}

// Steps 1 and 3 of an automatic calibration: the verdict. *refused is set
// when the hub did not let the calibration go on after step 1.
int hub_exchange(int type, bool* refused) {
  write_step(1, type);
  int value = 0;
  if (read_answer(&value) != 0) return RESULT_FAIL;
  if (value != 2) {
    *refused = true;
    return RESULT_FAIL;
  }
  write_step(3, type);
  if (read_answer(&value) != 0) return RESULT_FAIL;
  return value == 0 ? RESULT_PASS : RESULT_FAIL;
}

void value_display(sensor_reader* reader, const char* who, const char* const labels[3]) {
  const struct sensor_t& sensor = sensor_list[cali_index];
  LOGD("%s: activate sensor: %s success!!! type_num = %d.\n", who, sensor.name, sensor.type);
  sensors_event_t events[16];
  while (cali_running) {
    int n = sensor_reader_poll(reader, who, events, 16);
    if (n == SENSOR_READER_GIVEN_UP) return;
    if (n < 0) break;
    for (int i = 0; i < n; i++) {
      const sensors_event_t& e = events[i];
      sensor_log_event_version(who, &e);
      if (e.type != sensor.type) continue;
      LOGD("%s: mmitest value=<%5.1f,%5.1f,%5.1f>\n\n", who, e.data[0], e.data[1], e.data[2]);
      ui_clear_rows(cali_value_row, 3);
      ui_set_style_colour(UI_STYLE_GREEN);
      for (int axis = 0; axis < 3; axis++) {
        char text[64];
        snprintf(text, sizeof(text), "%s %5.1f", labels[axis], e.data[axis]);
        draw(cali_value_row + axis, 0, text);
      }
      gr_flip();
      clock_sleep_ms(2);
    }
  }
}

const char* const kAxisLabels[3] = {"X-axis:", "Y-axis:", "Z-axis:"};
const char* const kMagneticLabels[3] = {"Azimuth:", "Pitch:", "Roll:"};

void draw_proximity_line(void) {
  ui_clear_rows(cali_value_row, 1);
  ui_set_style_colour(UI_STYLE_GREEN);
  draw(cali_value_row, 0, prox_last_shown != 0 ? "Proximity Sensor Far" : "Proximity Sensor Near");
  gr_flip();
}

struct auto_cali {
  case_id id;
  int hub_type;
  const char* title;
  const char* sensor;  // sensor line and name to switch on
  const char* instruction;
  void (*display)(sensor_reader* reader);
};

// The sensor the running calibration switched on, for cali_off().
const char* cali_sensor = "";

void cali_off(void) {
  sensor_disable(cali_sensor);
  if (strcmp(cali_sensor, "Proximity Sensor") == 0) sensor_disable("Light Sensor");
}

int run_auto_cali(const auto_cali& c) {
  bool proximity = c.hub_type == kHubProximity;
  cali_verdict = RESULT_UNTESTED;
  int64_t start = sensor_now_seconds();
  ui_clear_screen();
  ui_set_title(c.title);
  ui_set_style_colour(UI_STYLE_TEXT);
  cali_row = draw(2, 0, "The Info of the Sensor:");
  cali_row = draw(cali_row, 0, c.sensor);

  bool refused = false;
  bool answered = true;
  sensor_reader* display = nullptr;
  if (sensor_hal_open_step(&cali_row) < 0) {
    show_open_failed();
  } else {
    ui_set_style_colour(UI_STYLE_GREEN);
    cali_row = draw(cali_row, 0, c.instruction);
    cali_value_row = cali_row;
    gr_flip();
    write_step(0, c.hub_type);
    if (proximity) sensor_enable("Light Sensor");
    cali_index = sensor_enable(c.sensor);
    LOGD("%s: test Asensor ID is %d~\n", __func__, cali_index);
    if (cali_index < 0) {
      if (proximity) ui_set_style_colour(UI_STYLE_RED);
      cali_row = draw(cali_row, 0, "Open Sensor Failed!!");
      gr_flip();
    } else {
      if (proximity)
        cali_row = cali_value_row + 1;  // the near/far line
      else
        cali_row = cali_value_row + 3;  // the three value lines
      cali_running = 1;
      start = sensor_now_seconds();
      cali_sensor = c.sensor;
      display = sensor_reader_start(c.display, __func__);
      clock_sleep_ms(4000);
      cali_verdict = hub_exchange(c.hub_type, &refused);
    }
  }
  cali_running = 0;
  if (display != nullptr) {
    struct timespec grace = sensor_reader_grace();
    answered = sensor_reader_end(display, &grace, cali_off) == 0;
  }
  if (!answered) {
    // Whatever the hub said: the sensor shown did not work.
    cali_verdict = RESULT_FAIL;
    ui_set_style_colour(UI_STYLE_RED);
    cali_row = draw(cali_row, 0, SENSOR_NO_ANSWER_TEXT);
    gr_flip();
  }
  // Drawn once the display thread is done: the two would mix their colours.
  if (refused && c.hub_type == kHubMagnetic) {
    ui_set_style_colour(UI_STYLE_RED);
    cali_row = draw(cali_row, 0, "Please Import Cali Data or Recali again!");
    gr_flip();
  }
  draw_cali_verdict(cali_row + 1, cali_verdict);
  gr_flip();
  clock_sleep_ms(1000);
  sensor_disable(c.sensor);
  if (proximity) sensor_disable("Light Sensor");
  gr_flip();
  int verdict = cali_verdict;
  set_case_result(c.id, verdict);
  if (!proximity) {
    LOGD("%s: mmitest casetime gsensor is %ld s\n", __func__, (long)(sensor_now_seconds() - start));
  }
  return verdict;
}

// One pass of the manual proximity calibration at distance code `distance`.
void prosensor_cali(int distance) {
  char text[32];
  snprintf(text, sizeof(text), "%d %d %d", 0, kHubProximity, distance);
  write_cmd(text);
  ui_set_style_colour(UI_STYLE_TEXT);
  cali_row = draw(cali_row, 0, "Sensor on Cali, Please Wait...");
  gr_flip();
  clock_sleep_ms(4000);

  snprintf(text, sizeof(text), "%d %d", 1, kHubProximity);
  write_cmd(text);
  int value = 0;
  // A failed step 1 ends the pass: step 3 must not turn it into a success.
  if (read_answer(&value) != 0 || value != 2) {
    cali_verdict = RESULT_FAIL;
    return;
  }
  snprintf(text, sizeof(text), "%d %d", 3, kHubProximity);
  write_cmd(text);
  if (read_answer(&value) != 0) {
    cali_verdict = RESULT_FAIL;
    return;
  }
  cali_verdict = value == 0 ? RESULT_PASS : RESULT_FAIL;
}

// Shows a prompt and waits for Start; the pass key is no answer here.
int prompt_for_start(const char* prompt) {
  ui_set_style_colour(UI_STYLE_GREEN);
  cali_row = draw(cali_row, 0, prompt);
  gr_flip();
  int result;
  do {
    result = ui_handle_button(nullptr, "Start", nullptr);
  } while (result == UI_RESULT_PASS);
  return result;
}

}  // namespace

int hub_answer_value(const char* text, int* value) {
  const char* p = text;
  while (isspace((unsigned char)*p)) p++;
  const char* digits = p + (*p == '+' || *p == '-');
  if (!isdigit((unsigned char)*digits)) return -1;
  errno = 0;
  long long n = strtoll(p, nullptr, 10);
  if (errno == ERANGE || n < INT_MIN || n > INT_MAX) return -1;
  *value = (int)n;
  return 0;
}

int SenCaliCmd(const char* text) {
  if (text == nullptr) return -1;
  int fd = kdev_open(SENSOR_CALI_CMD, O_WRONLY | O_NONBLOCK);
  if (fd < 0) return -1;
  size_t want = strlen(text);
  ssize_t n = kdev_write(fd, text, want);
  if (n == (ssize_t)want) {
    kdev_close(fd);
    return 0;
  }
  LOGD("%s: cali_write_cmd ret is %d, byte is %d\n", __func__, (int)n, (int)want);
  kdev_close(fd);
  return -1;
}

void asensorcali_thread(sensor_reader* reader) { value_display(reader, __func__, kAxisLabels); }
void gsensorcali_thread(sensor_reader* reader) { value_display(reader, __func__, kAxisLabels); }
void msensorcali_thread(sensor_reader* reader) { value_display(reader, __func__, kMagneticLabels); }

void prosensorcali_auto_thread(sensor_reader* reader) {
  const struct sensor_t& sensor = sensor_list[cali_index];
  LOGD("%s: activate sensor: %s success!!! type_num = %d.\n", __func__, sensor.name, sensor.type);
  draw_proximity_line();
  sensors_event_t events[16];
  while (cali_running) {
    int n = sensor_reader_poll(reader, __func__, events, 16);
    if (n == SENSOR_READER_GIVEN_UP) return;
    if (n < 0) break;
    for (int i = 0; i < n; i++) {
      if (events[i].type != sensor.type) continue;
      float value = events[i].data[0];
      LOGD("%s: mmitest Proximity:%5.1f\n", __func__, value);
      if (value != prox_last_shown) {
        prox_last_shown = value;
        draw_proximity_line();
      }
    }
  }
}

void* prosensorcali_thread(void*) {
  int result = prompt_for_start("Put Shelter 3cm away from the Sensor， and Press Start Button");
  cali_verdict = result;
  if (result != UI_RESULT_NEXT) return nullptr;
  LOGD("%s: mmitest prosensor cali 1 of 2 start !\n", __func__);
  prosensor_cali(5);
  if (cali_verdict == RESULT_FAIL) return nullptr;

  LOGD("%s: mmitest prosensor cali 2 or 2 ready to start !\n", __func__);
  cali_row++;
  ui_clear_rows(cali_row, 1);
  result = prompt_for_start("Put Shelter 5cm away from the Sensor， and Press Start Button");
  cali_verdict = result;
  if (result != UI_RESULT_NEXT) return nullptr;
  LOGD("%s: mmitest prosensor cali 2 of 2 start !\n", __func__);
  prosensor_cali(6);
  return nullptr;
}

int cali_asensor_start(void) {
  return run_auto_cali({CASE_ACCELER_CALI, kHubAccelerometer, "> Acceler Cali",
                        "Accelerometer Sensor", "Put Phone on the Level, Acceler Caling...",
                        asensorcali_thread});
}

int cali_gsensor_start(void) {
  return run_auto_cali({CASE_GYROSCOPE_CALI, kHubGyroscope, "> Gyroscope Cali", "Gyroscope Sensor",
                        "Put Phone on the Level, Gyroscope Caling...", gsensorcali_thread});
}

int cali_msensor_start(void) {
  return run_auto_cali({CASE_MAGNETIC_CALI, kHubMagnetic, "> Magnetic Cali",
                        "Magnetic field Sensor", "Reading Magnetic Cali data...",
                        msensorcali_thread});
}

int cali_auto_prosensor_start(void) {
  return run_auto_cali({CASE_PROXIMITY_CALI, kHubProximity, "> Proximity Auto Cali",
                        "Proximity Sensor", "Put Phone on the Level without shelter",
                        prosensorcali_auto_thread});
}

int cali_manual_prosensor_start(void) {
  cali_verdict = RESULT_UNTESTED;
  ui_clear_screen();
  ui_set_title("> Proximity Manual Cali");
  ui_set_style_colour(UI_STYLE_TEXT);
  cali_row = draw(2, 0, "The Info of the Sensor:");
  cali_row = draw(cali_row, 0, "Proximity Sensor");
  gr_flip();
  if (sensor_hal_open_step(&cali_row) < 0) {
    show_open_failed();
  } else {
    pthread_t worker;
    int err = pthread_create(&worker, nullptr, prosensorcali_thread, nullptr);
    if (err == 0) {
      pthread_join(worker, nullptr);
    } else {
      LOGE("%s: mmitest prosensorcali_thread start failed[%d][%s][%d]\n", __func__, err,
           strerror(err), __LINE__);
    }
  }
  cali_row++;
  ui_clear_rows(cali_row, 2);
  draw_cali_verdict(cali_row + 1, cali_verdict);
  gr_flip();
  clock_sleep_ms(1000);
  gr_flip();
  int verdict = cali_verdict;
  set_case_result(CASE_PROXIMITY_CALI, verdict);
  return verdict;
}
