// Touch screen tests: "> Test TP" (case 1), a one-finger trace over a frame
// of cells along the screen edge, and "> Test Multi TP" (case 2), two
// squares pinched together.
//
// Threads: the handler waits for keys on the UI thread while its worker
// reads the touch device, draws the trace and ends the wait by pushing the
// pass or fail key. The running flags and the multi-touch flags are atomics;
// the cells and points are the worker's alone while it runs.
#include "cases/touch_cases.h"

#include <errno.h>
#include <linux/input.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>

#include <atomic>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/input_devices.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/kernel.h"

const char* const touch_name_list[9] = {
    "msg2133_ts", "focaltech_ts", "icn85xx",    "nt11004_ts",    "elan_ts",
    "NVT-ts",     "goodix_ts",    "gslx680_ts", "synaptics_dsx",
};

namespace {

const int kEventWaitMs = 1000;  // longest wait for one event of the touch device

struct point {
  int x;
  int y;
};

int screen_w = 0, screen_h = 0;
int clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// Lines stay on the screen: a cell edge or touch point may lie on its border.
void draw_line(int x1, int y1, int x2, int y2) {
  int w = gr_width(), h = gr_height();
  ui_draw_line(clamp(x1, 0, w - 1), clamp(y1, 0, h - 1), clamp(x2, 0, w - 1), clamp(y2, 0, h - 1));
}

// Raw touch position to a pixel on the screen.
int to_pixel(int raw, int size, int max) {
  long long v = (long long)raw * size / max;
  return clamp((int)(v < 0 ? 0 : (v > size ? size : v)), 0, size - 1);
}

struct touch_source {
  int fd = -1;
  int max_x = 0;
  int max_y = 0;
};

// Finds and opens the touch device and reads both ranges; pushes the fail
// key and returns false when that fails. The multi-touch test has its own
// absinfo log lines.
bool open_touch(const char* who, bool multi, touch_source* src) {
  const char* configured = g_case_config.ts_dev_name;
  if (configured[0] == '\0') {
    LOGD("%s: mmitest get tp event %s failed\n", who, configured);
    ui_push_result_key(RESULT_KEY_FAIL);
    return false;
  }
  int fd = -1;
  for (const char* name : touch_name_list) {
    fd = get_sensor_name(name);
    if (fd >= 0) break;
  }
  if (fd < 0) {
    LOGD("%s: mmitest open %s tp fail\n", who, configured);
    ui_push_result_key(RESULT_KEY_FAIL);
    return false;
  }
  struct input_absinfo ax, ay;
  memset(&ax, 0, sizeof(ax));
  memset(&ay, 0, sizeof(ay));
  // A maximum of 0 or below cannot scale positions.
  bool x_ok = kdev_ioctl(fd, EVIOCGABS(ABS_MT_POSITION_X), &ax) >= 0 && ax.maximum > 0;
  int err = errno;
  bool y_ok = x_ok && kdev_ioctl(fd, EVIOCGABS(ABS_MT_POSITION_Y), &ay) >= 0 && ay.maximum > 0;
  if (x_ok && !y_ok) err = errno;
  if (!x_ok || !y_ok) {
    if (!multi) {
      LOGD("%s: mmitest can not get absinfo\n", who);
    } else if (!x_ok) {
      LOGD("%s: mmitest can not get absinfo\n[%d][%s][%d]\n", who, err, strerror(err), __LINE__);
    } else {
      LOGD("%s: mmitest can not get absinfo[%d][%s][%d]\n", who, err, strerror(err), __LINE__);
    }
    ui_push_result_key(RESULT_KEY_FAIL);
    kdev_close(fd);
    return false;
  }
  src->fd = fd;
  src->max_x = ax.maximum;
  src->max_y = ay.maximum;
  return true;
}

// Waits up to 1 s for an event: true with *ev filled. A device that hung up
// is closed (src->fd -1), and each wait then only sleeps its second.
bool next_event(touch_source* src, struct input_event* ev) {
  return read_input_event(nullptr, &src->fd, 1, kEventWaitMs, ev) == 0;
}

// ---- TP test -----------------------------------------------------------

struct cell {
  int x1, y1, x2, y2;
  int touched;
};

const int kColumnCells = 11;
const int kBandCells = 5;
const int kAllCells = 2 * kColumnCells + 2 * kBandCells;

cell left_cells[kColumnCells], right_cells[kColumnCells];
cell top_cells[kBandCells], bottom_cells[kBandCells];
int cell_w = 0, cell_h = 0;
int cell_count = 0;
std::atomic<int> tp_running{0};
point tp_last = {0, 0};

void draw_cell(const cell& c) {
  draw_line(c.x1, c.y1, c.x2, c.y1);
  draw_line(c.x2, c.y1, c.x2, c.y2);
  draw_line(c.x2, c.y2, c.x1, c.y2);
  draw_line(c.x1, c.y2, c.x1, c.y1);
}

void tp_handle_point(int x, int y) {
  int half_w = cell_w - cell_w / 2, half_h = cell_h - cell_h / 2;
  if (abs(x - tp_last.x) < half_w && abs(y - tp_last.y) < half_h) return;
  if (tp_last.x != 0 && tp_last.y != 0) {
    ui_set_style_colour(UI_STYLE_TEXT);
    draw_line(tp_last.x, tp_last.y, x, y);
    area_rectangle_check(x, y);
    gr_flip();
    LOGD("%s: mmitesthhl %d-%d\n", __func__, x, y);
  }
  tp_last = {x, y};
}

void tp_handle_event(const touch_source& src, const struct input_event& ev, point* cur) {
  if (ev.type == EV_ABS && ev.code == ABS_MT_POSITION_X) {
    cur->x = to_pixel(ev.value, screen_w, src.max_x);
    LOGD("%s: mmitesthhlX:%d\n", __func__, cur->x);
  } else if (ev.type == EV_ABS && ev.code == ABS_MT_POSITION_Y) {
    cur->y = to_pixel(ev.value, screen_h, src.max_y);
    LOGD("%s: mmitesthhlY:%d\n", __func__, cur->y);
    tp_handle_point(cur->x, cur->y);
  } else if (ev.type == EV_SYN && ev.code == SYN_REPORT) {
    LOGD("%s: mmitest SYN_RP:%d\n", __func__, ev.value);
  } else if (ev.type == EV_SYN && ev.code == SYN_MT_REPORT) {
    LOGD("%s: mmitest SYN_MT_RP:%d\n", __func__, ev.value);
  }
}

// ---- Multi TP test -----------------------------------------------------

std::atomic<int> mt_running{0};
std::atomic<int> mt_started{0};
std::atomic<int> mt_reached1{0}, mt_reached2{0};
std::atomic<int> mt_x_seen{0};
point mt_p1, mt_p2, mt_last, mt_cur;
int mt_r = 0;

void multi_reset(void) {
  mt_p1 = {screen_w - screen_h / 8, screen_h / 4};
  mt_p2 = {screen_h / 8, screen_h - screen_h / 8};
  mt_r = screen_h / 16;
  mt_started = 0;
  mt_reached1 = 0;
  mt_reached2 = 0;
  mt_x_seen = 0;
  mt_last = {0, 0};
  mt_cur = {0, 0};
}

bool near(point a, point b, int d) { return abs(a.x - b.x) < d && abs(a.y - b.y) < d; }
bool on_a_square(point a) {
  int d = screen_h / 16;
  return abs(a.x - mt_p1.x) <= d && abs(a.y - mt_p1.y) <= d
             ? true
             : abs(a.x - mt_p2.x) <= d && abs(a.y - mt_p2.y) <= d;
}

void multi_handle_point(point c) {
  LOGD("%s: mmitesthhl cur:%0x-%0x\n\n", __func__, c.x, c.y);
  int w = screen_w, h = screen_h;
  bool have_last = mt_last.x != 0 && mt_last.y != 0;
  if (!mt_started) {
    if (have_last && abs(c.x - mt_last.x) > w - 3 * (h / 8) && abs(c.y - mt_last.y) > h / 2 &&
        on_a_square(mt_last) && on_a_square(c)) {
      mt_p1 = mt_last;
      mt_p2 = c;
      multi_tp_draw(mt_p1.x, mt_p1.y, mt_p2.x, mt_p2.y);
      LOGD("%s: mmitesthhl cur:%0x-%0x,last:%0x-%0x \n\n", __func__, c.x, c.y, mt_last.x,
           mt_last.y);
      mt_started = 1;
    }
  } else {
    if (near(c, mt_p1, 2 * mt_r)) {
      mt_p1 = c;
      mt_reached1 = 1;
    } else if (near(c, mt_p2, 2 * mt_r)) {
      mt_p2 = c;
      mt_reached2 = 1;
    }
    if (mt_reached1 && mt_reached2) {
      multi_tp_draw(mt_p1.x, mt_p1.y, mt_p2.x, mt_p2.y);
      mt_reached1 = 0;
      mt_reached2 = 0;
      LOGD("%s: mmitesthhl draw_point1:%0x-%0x,draw_point2:%0x-%0x \n\n", __func__, mt_p1.x,
           mt_p1.y, mt_p2.x, mt_p2.y);
      if (abs(mt_p1.x - mt_p2.x) < 4 * mt_r && abs(mt_p1.y - mt_p2.y) < 8 * mt_r) {
        ui_set_style_colour(UI_STYLE_TEXT);
        ui_draw_text_line(h / 140, w / 36 - 5, "Test Pass!");
        gr_flip();
        clock_sleep_ms(1000);
        ui_push_result_key(RESULT_KEY_PASS);
      }
    }
  }
  mt_last = c;
}

void multitouch_handle_event(const touch_source& src, const struct input_event& ev) {
  if (ev.type == EV_ABS && ev.code == ABS_MT_POSITION_X) {
    mt_cur.x = to_pixel(ev.value, screen_w, src.max_x);
    mt_x_seen = 1;
    LOGD("%s: mmitesthhlX:%0x\n\n", __func__, mt_cur.x);
  } else if (ev.type == EV_ABS && ev.code == ABS_MT_POSITION_Y) {
    mt_cur.y = to_pixel(ev.value, screen_h, src.max_y);
    LOGD("%s: mmitesthhlY:%0x\n\n", __func__, mt_cur.y);
    if (mt_x_seen) multi_handle_point(mt_cur);
  } else if (ev.type == EV_ABS) {
    mt_x_seen = 0;
  } else if (ev.type == EV_SYN) {
    mt_x_seen = 0;
    if (ev.code == SYN_REPORT) LOGD("%s: mmitest SYN_RP:%d\n\n", __func__, ev.value);
    if (ev.code == SYN_MT_REPORT) LOGD("%s: mmitest SYN_MT_RP:%d\n\n", __func__, ev.value);
  }
}

void draw_square(point c) {
  int w = gr_width(), h = gr_height();
  ui_set_style_colour(UI_STYLE_YELLOW);
  gr_fill(clamp(c.x - mt_r, 0, w), clamp(c.y - mt_r, 0, h), clamp(c.x + mt_r, 0, w),
          clamp(c.y + mt_r, 0, h));
}

void screen_size(void) {
  screen_w = gr_width();
  screen_h = gr_height();
}

}  // namespace

void area_rectangle_init(void) {
  screen_size();
  cell_w = screen_w / 5;
  cell_h = screen_h / 11;
  int w = screen_w, h = screen_h;
  int cw = cell_w, ch = cell_h;
  LOGD("%s: width=%d, height=%d\n", __func__, w, h);
  LOGD("%s: rect_w=%d, rect_h=%d\n", __func__, cw, ch);
  for (int k = 0; k < kColumnCells; k++) {
    left_cells[k] = {0, ch * k, cw, ch * (k + 1), 0};
    right_cells[k] = {w - cw, ch * k, w - 1, ch * (k + 1), 0};
  }
  for (int k = 0; k < kBandCells; k++) {
    top_cells[k] = {cw * k, 0, cw * (k + 1), ch, 0};
    bottom_cells[k] = {cw * k, 10 * ch, cw * (k + 1), 11 * ch, 0};
  }
  ui_set_style_colour(UI_STYLE_RED);
  const int verticals[4] = {0, cw, w - cw, w - 1};
  for (int x : verticals) draw_line(x, 0, x, h - 1);
  for (int k = 0; k < kColumnCells; k++) {
    draw_line(0, ch * k, cw, ch * k);
    draw_line(w - cw, ch * k, w - 1, ch * k);
  }
  const int borders[4] = {0, ch, 10 * ch, 11 * ch};
  for (int y : borders) draw_line(0, y, w - 1, y);
  for (int k = 0; k <= kBandCells; k++) {
    draw_line(cw * k, 0, cw * k, ch);
    draw_line(cw * k, 10 * ch, cw * k, 11 * ch);
  }
  top_cells[0].touched = top_cells[kBandCells - 1].touched = 1;
  bottom_cells[0].touched = bottom_cells[kBandCells - 1].touched = 1;
  cell_count = 4;
  gr_flip();
}

int area_rectangle_check(int x, int y) {
  int w = screen_w, cw = cell_w, ch = cell_h;
  cell* c = nullptr;
  if (x >= 0 && x <= cw) {
    if (y >= 0 && y / ch < kColumnCells) c = &left_cells[y / ch];
  } else if (x >= w - cw && x <= w - 1) {
    if (y >= 0 && y / ch < kColumnCells) c = &right_cells[y / ch];
  } else if (x >= 0 && x / cw < kBandCells) {
    if (y >= 0 && y <= ch) {
      c = &top_cells[x / cw];
    } else if (y >= 10 * ch && y <= 11 * ch) {
      c = &bottom_cells[x / cw];
    }
  }
  if (c != nullptr && !c->touched) {
    c->touched = 1;
    ui_set_style_colour(UI_STYLE_GREEN);
    draw_cell(*c);
    cell_count++;
    LOGD("%s: rect_cnt=%d\n", __func__, cell_count);
  }
  if (cell_count >= kAllCells) ui_push_result_key(RESULT_KEY_PASS);
  return cell_count;
}

void* tp_thread(void*) {
  touch_source src;
  if (!open_touch(__func__, false, &src)) return nullptr;
  LOGD("%s: mmitest tp_width=%d, tp_height=%d\n", __func__, src.max_x, src.max_y);
  point cur = {0, 0};
  while (tp_running) {
    struct input_event ev;
    if (next_event(&src, &ev)) tp_handle_event(src, ev, &cur);
  }
  // The handler has stopped waiting; the key is for whoever waits next.
  ui_push_result_key(RESULT_KEY_FAIL);
  if (src.fd >= 0) kdev_close(src.fd);
  return nullptr;
}

void* multitouch_thread(void*) {
  touch_source src;
  if (!open_touch(__func__, true, &src)) return nullptr;
  LOGD("%s: mmitest [%s]tp width=%d, height=%d\n", __func__, g_case_config.ts_dev_name, src.max_x,
       src.max_y);
  while (mt_running) {
    struct input_event ev;
    if (next_event(&src, &ev)) multitouch_handle_event(src, ev);
  }
  ui_push_result_key(RESULT_KEY_FAIL);
  if (src.fd >= 0) kdev_close(src.fd);
  return nullptr;
}

void multi_tp_draw(int x1, int y1, int x2, int y2) {
  ui_clear_screen();
  ui_set_title("> Test Multi TP");
  ui_set_style_colour(UI_STYLE_GREEN);
  ui_draw_text_line(2, 0, "Narrow the Colors, Please!");
  draw_square({x1, y1});
  draw_square({x2, y2});
  gr_flip();
}

int test_tp(void) {
  screen_size();
  cell_w = screen_w / 5;
  cell_h = screen_h / 11;
  virtual_pass_blocked = 1;
  gr_set_flip_nocopy(1);
  ui_clear_screen();
  area_rectangle_init();
  tp_last = {0, 0};

  // The worker may fail at once: its key must still end the wait.
  ui_clear_key_queue();
  tp_running = 1;
  pthread_t worker;
  int err = pthread_create(&worker, nullptr, tp_thread, nullptr);
  if (err != 0) {
    LOGE("%s: mmitest tp_thread start failed[%d][%s][%d]\n", __func__, err, strerror(err),
         __LINE__);
    ui_push_result_key(RESULT_KEY_FAIL);
  }
  int key;
  do {
    key = ui_wait_button_keep_keys(nullptr, nullptr, nullptr);
  } while (key != KEY_VOLUMEDOWN && key != KEY_VOLUMEUP && key != KEY_POWER);
  tp_running = 0;
  if (err == 0) pthread_join(worker, nullptr);
  if (key == KEY_VOLUMEDOWN) set_case_result(CASE_TP, RESULT_PASS);
  if (key == KEY_POWER) set_case_result(CASE_TP, RESULT_FAIL);
  virtual_pass_blocked = 0;
  gr_set_flip_nocopy(0);
  return key;
}

int test_multi_tp(void) {
  screen_size();
  virtual_pass_blocked = 1;
  gr_set_flip_nocopy(1);
  ui_clear_screen();
  ui_set_title("> Test Multi TP");
  ui_set_style_colour(UI_STYLE_GREEN);
  ui_draw_text_line(2, 0, "Narrow the Colors, Please!");
  multi_reset();
  multi_tp_draw(mt_p1.x, mt_p1.y, mt_p2.x, mt_p2.y);

  ui_clear_key_queue();
  mt_running = 1;
  pthread_t worker;
  int err = pthread_create(&worker, nullptr, multitouch_thread, nullptr);
  if (err != 0) {
    LOGE("%s: mmitest multitouch_thread start failed[%d][%s][%d]\n", __func__, err, strerror(err),
         __LINE__);
    ui_push_result_key(RESULT_KEY_FAIL);
  }
  int result = ui_handle_button_keep_keys(nullptr, nullptr, nullptr);
  mt_running = 0;
  mt_started = 0;
  mt_reached1 = 0;
  mt_reached2 = 0;
  if (err == 0) pthread_join(worker, nullptr);
  set_case_result(CASE_MULTI_TP, result);
  virtual_pass_blocked = 0;
  gr_set_flip_nocopy(0);
  return result;
}
