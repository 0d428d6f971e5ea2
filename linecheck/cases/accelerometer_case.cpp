// Accelerometer test (case 31): a reader thread watches the accelerometer's
// input device for 20 seconds until each axis showed gravity; judged by the
// program.
//
// Threads: the handler runs on the UI thread and waits for its reader to end
// before it stores the verdict. The verdict and the start time are atomics;
// the rows and the axis count are the reader's while it runs.
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <string.h>

#include <atomic>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/input_devices.h"
#include "cases/sensor_cases.h"
#include "cases/sensor_hal.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"

namespace {

const unsigned long kAccelGetAxes = 0x80044D27;
const unsigned long kAccelSetFtFlag = 0x40044D40;
const char kAccelChip[] = "/dev/mxc400x";

std::atomic<int> acc_verdict{RESULT_UNTESTED};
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
      acc_row = ui_draw_text_line(acc_row, 0, "Open Sensor Failed!!");
    }
  }
  gr_flip();
  asensor_get_axies();

  static const char* const kPassLogs[3] = {"%s: x_pass\n", "%s: y_pass\n", "%s: z_pass\n"};
  struct timespec start;
  clock_now(&start);
  for (;;) {
    if (passed[0] && passed[1] && passed[2]) {
      acc_verdict = RESULT_PASS;
      break;
    }
    ui_set_style_colour(UI_STYLE_GREEN);
    struct input_event ev;
    if (read_input_event(nullptr, &fd, 1, SENSOR_INPUT_WAIT_MS, &ev) == 0 && ev.type == EV_ABS &&
        ev.code <= 2) {
      last[ev.code] = ev.value;
    }
    for (int axis = 0; axis < 3; axis++) {
      if (passed[axis]) continue;
      if (asensor_axis_passes(last[axis]) || (axis == 2 && acc_axes == 2)) {
        passed[axis] = 1;
        LOGD(kPassLogs[axis], __func__);
        ui_draw_text_line(acc_rows[axis], 8, "Pass!");
        gr_flip();
      }
    }
    clock_sleep_ms(2);
    struct timespec now;
    clock_now(&now);
    if (timespec_diff_ms(&now, &start) >= 20000) break;
  }
  if (acc_verdict == RESULT_UNTESTED) {
    acc_verdict = passed[0] && passed[1] && passed[2] ? RESULT_PASS : RESULT_FAIL;
  }
  if (fd >= 0) kdev_close(fd);
  return nullptr;
}

}  // namespace

int asensor_axis_passes(int value) {
  float v = value > 10000 ? (float)value / 1000 : (float)value;
  return (v > 174 && v < 1874) || (v > -1874 && v < -174);
}

int test_asensor_start(void) {
  acc_verdict = RESULT_UNTESTED;
  int row = sensor_start_screen("> Test Accelerometer");
  row = ui_draw_text_line(row, 0, "mxc400x");
  row++;
  row = ui_draw_text_line(row, 0, "Accelerometer Sensor Testing...");
  row = ui_draw_text_line(row, 0, "Please Put the Phone in X/Y/Z!");
  ui_set_style_colour(UI_STYLE_GREEN);
  static const char* const kAxes[3] = {"X-axis:", "Y-axis:", "Z-axis:"};
  for (int axis = 0; axis < 3; axis++) {
    acc_rows[axis] = row;
    row = ui_draw_text_line(row, 0, kAxes[axis]);
  }
  acc_row = row;
  gr_flip();

  sensor_load();
  enable_sensor();
  pthread_t reader;
  acc_start = sensor_now_seconds();
  if (sensor_start_thread(&reader, asensor_thread, __func__)) pthread_join(reader, nullptr);
  int verdict = acc_verdict;
  sensor_draw_verdict(acc_row, verdict);
  gr_flip();
  disable_all_sensors();
  set_case_result(CASE_ACCELEROMETER, verdict);
  LOGD("%s: mmitest casetime asensor is %ld s\n", __func__, (long)sensor_seconds_since(acc_start));
  return verdict;
}
