// Text menu UI: the paged menu, the title bar, text rows of test screens,
// the on-screen buttons and the verdict waits.
#include "display/menu.h"

#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include "base/log.h"
#include "base/mutex.h"
#include "base/scoped_mutex.h"
#include "base/utf8.h"
#include "display/font.h"
#include "display/graphics.h"
#include "display/input.h"
#include "display/keyqueue.h"
#include "display/vkeys.h"
#include "platform/host/clock.h"

int text_tp_rows = 0;
int text_rows = 0;
int text_cols = 0;
int page_num = 1;
int cwidth = GR_WIDE_WIDTH;
int char_height = GR_CELL_HEIGHT;
int ewidth = GR_ASCII_WIDTH;

std::atomic<unsigned char> pass_locked{0};
std::atomic<unsigned char> buttons_disabled{0};
std::atomic<int> virtual_pass_blocked{0};

namespace {

// The UI lock guards the menu state below and the menu drawing: a redraw
// runs whole under it. It is taken before the graphics lock (the redraw
// draws with it held), so it is never taken inside a drawing group.
lc_mutex ui_lock;

char menu_title[UI_TEXT_BYTES] GUARDED_BY(ui_lock);
char menu_notice[UI_TEXT_BYTES] GUARDED_BY(ui_lock);        // empty: none
char menu[UI_MAX_ROWS][UI_TEXT_BYTES] GUARDED_BY(ui_lock);  // row 0 stays empty
int menu_items GUARDED_BY(ui_lock) = 0;
int menu_sel GUARDED_BY(ui_lock) = 0;  // item index; its row on the page is menu_sel % page_num
int show_menu GUARDED_BY(ui_lock) = 0;
int page_shown GUARDED_BY(ui_lock) = 0;
int menu_change GUARDED_BY(ui_lock) = 0;
int menu_change_prev GUARDED_BY(ui_lock) = 0;
int text_visible GUARDED_BY(ui_lock) = 0;
const gr_surface* background_image GUARDED_BY(ui_lock) = nullptr;  // never set by this program

struct SCOPED_CAPABILITY ui_guard : scoped_mutex {
  ui_guard() ACQUIRE(ui_lock) : scoped_mutex(&ui_lock) {}
  ~ui_guard() RELEASE() {}
};

}  // namespace

// The calls of menu.h that take the UI lock, themselves or through another.
void ui_show_blank(int ignored) EXCLUDES(ui_lock);
void ui_show_text(int visible) EXCLUDES(ui_lock);
int ui_text_visible(void) EXCLUDES(ui_lock);
void ui_set_menu_change(int hint) EXCLUDES(ui_lock);
int ui_get_menu_change(void) EXCLUDES(ui_lock);
int ui_get_page_shown(void) EXCLUDES(ui_lock);
int ui_show_menu(const char* title, const char* const* items, int root, int initial, int itemnum)
    EXCLUDES(ui_lock);
int ui_show_menu_notice(const char* title, const char* const* items, int root, int initial,
                        int itemnum, const char* notice) EXCLUDES(ui_lock);
int ui_start_menu(const char* title, const char* const* items, int selection) EXCLUDES(ui_lock);
int ui_update_menu(int selection, int itemnum) EXCLUDES(ui_lock);
void ui_end_menu(void) EXCLUDES(ui_lock);
int device_handle_key(int key) EXCLUDES(ui_lock);
// Part of the menu's redraw: it reads the background image.
void ui_draw_background(void) REQUIRES(ui_lock);

namespace {

// Copies text into a menu buffer: at most text_cols - 1 bytes (and never
// more than the buffer holds), cut at a character boundary.
void copy_menu_text(char* dest, const char* text) {
  int limit = text_cols - 1;
  if (limit < 0) limit = 0;
  if (limit > UI_TEXT_BYTES - 1) limit = UI_TEXT_BYTES - 1;
  if (text == nullptr) text = "";
  size_t n = utf8_cut_bytes(text, (size_t)limit);
  memcpy(dest, text, n);
  dest[n] = '\0';
}

// Item list copy: from item 0 for hints 0 and 1, else from the shown page.
void load_items_locked(const char* const* items) REQUIRES(ui_lock) {
  int start = (menu_change == 0 || menu_change == 1) ? 0 : page_shown * page_num;
  for (int r = 0; r < UI_MAX_ROWS; r++) menu[r][0] = '\0';
  int count = 0;
  if (items != nullptr) {
    // Walk to the start entry without running past the list's end.
    int i = 0;
    while (i < start && items[i] != nullptr) i++;
    if (i == start) {
      while (count < UI_MAX_ITEMS && items[i + count] != nullptr) {
        copy_menu_text(menu[count + 1], items[i + count]);
        count++;
      }
    }
  }
  menu_items = count;
}

ui_style row_style(const char* text) {
  const char* colon = strchr(text, ':');
  if (colon != nullptr) {
    if (strstr(colon + 1, "PASS") != nullptr) return UI_STYLE_GREEN;
    if (strstr(colon + 1, "FAIL") != nullptr) return UI_STYLE_RED;
  }
  return UI_STYLE_TEXT;
}

// Redraws the whole screen from the menu state; the caller holds the UI lock
// and flips.
void draw_screen_locked(void) REQUIRES(ui_lock) {
  ui_draw_background();
  if (!text_visible) return;
  const int w = gr_width();
  const int h = gr_height();
  ui_set_style_colour(UI_STYLE_BACKGROUND);
  gr_fill(0, 0, w, h);
  if (!show_menu) return;
  ui_set_title(menu_title);
  const int row = menu_sel % page_num;
  ui_set_style_colour(UI_STYLE_HIGHLIGHT);
  gr_fill(0, UI_ROW_HEIGHT * (row + 1), w, UI_ROW_HEIGHT * (row + 1) + UI_ROW_HEIGHT + 1);
  const int last = menu_items < page_num ? menu_items : page_num;
  for (int j = 1; j <= last; j++) {
    ui_set_style_colour(j - 1 == row ? UI_STYLE_HIGHLIGHT_TEXT : row_style(menu[j]));
    gr_text(0, UI_ROW_HEIGHT * j + 17 + char_height, menu[j]);
  }
  ui_set_style_colour(UI_STYLE_WHITE);
  gr_fill(0, UI_ROW_HEIGHT * (last + 1), w, UI_ROW_HEIGHT * (last + 1) + 1);
  ui_draw_buttons(nullptr, "Next", "Back");
  if (menu_notice[0] != '\0') ui_draw_notice(menu_notice);
}

const char* action_name(int action) {
  switch (action) {
    case HIGHLIGHT_DOWN: return "HIGHLIGHT_DOWN";
    case SELECT_ITEM: return "SELECT_ITEM";
    case GO_BACK: return "GO_BACK";
    case GO_HOME: return "GO_HOME";
    case KEY_VIR_NEXT_PAGE: return "KEY_VIR_NEXT_PAGE";
    case NO_ACTION: return "NO_ACTION";
    default: return "TOUCH SELECT_ITEM";
  }
}

// Hint for a page of a multi-page menu: 3 on a page with fewer than P items
// from its first one on, else 2.
int page_hint(int page, int count) { return count - page * page_num < page_num ? 3 : 2; }

// Waits for the next key; one-second time-outs wait again.
int wait_key(struct timespec* deadline) {
  for (;;) {
    int key = ui_wait_key(deadline);
    if (key != ETIMEDOUT) return key;
  }
}

// A key that ui_handle_button ignores for a flag or label reason.
bool key_blocked(int key, const char* left, const char* middle, const char* right) {
  if (pass_locked && (key == KEY_VIRTUAL_PASS || key == KEY_VOLUMEDOWN)) return true;
  if (buttons_disabled == 1 &&
      (key == KEY_VIRTUAL_PASS || key == KEY_VIRTUAL_FAIL || key == KEY_VIRTUAL_NEXT)) {
    return true;
  }
  if (left == nullptr && key == KEY_VIRTUAL_PASS) return true;
  if (middle == nullptr && (key == KEY_VIRTUAL_NEXT || key == KEY_VOLUMEUP)) return true;
  if (right == nullptr && key == KEY_VIRTUAL_FAIL) return true;
  if (virtual_pass_blocked == 1 && key == KEY_VIRTUAL_PASS) return true;
  return false;
}

// Verdict of a key, with its log line; -1 for keys without one.
int key_result(int key) {
  switch (key) {
    case KEY_VIRTUAL_PASS:
      LOGD("%s: mmitest vir pass solved\n", "ui_handle_button");
      return UI_RESULT_PASS;
    case KEY_VIRTUAL_FAIL:
      LOGD("%s: mmitest key vir fail solved\n", "ui_handle_button");
      return UI_RESULT_FAIL;
    case KEY_VIRTUAL_NEXT:
      LOGD("%s: mmitest key vir next page solved\n", "ui_handle_button");
      return UI_RESULT_NEXT;
    case KEY_VOLUMEDOWN:
      LOGD("%s: mmitest keyVD solved\n", "ui_handle_button");
      return UI_RESULT_PASS;
    case KEY_VOLUMEUP:
      LOGD("%s: mmitest keyVU solved\n", "ui_handle_button");
      return UI_RESULT_VOLUME_UP;
    case KEY_POWER: LOGD("%s: mmitest keyP solved\n", "ui_handle_button"); return UI_RESULT_FAIL;
    case KEY_BACK: LOGD("%s: mmitest keybk solved\n", "ui_handle_button"); return UI_RESULT_BACK;
    default: return -1;
  }
}

// The start both verdict waits share: the buttons given are drawn and shown,
// the key queue is emptied (unless keys are kept), the wait is logged and
// its deadline starts now.
static void begin_button_wait(const char* fn, const char* left, const char* middle,
                              const char* right, bool keep_keys, struct timespec* deadline) {
  if (left != nullptr || middle != nullptr || right != nullptr) {
    ui_draw_buttons(left, middle, right);
    gr_flip();
  }
  if (!keep_keys) ui_clear_key_queue();
  LOGD("%s: mmitest waite key\n", fn);
  clock_now(deadline);
}

}  // namespace

// ---- geometry and start-up ----

void ui_layout(void) {
  const int w = gr_width();
  const int h = gr_height();
  int tp = (h - h / 8) / UI_ROW_HEIGHT - 2;
  text_tp_rows = tp < 0 ? 0 : (tp > UI_MAX_ROWS ? UI_MAX_ROWS : tp);
  int rows = h / UI_ROW_HEIGHT - 1;
  text_rows = rows < 0 ? 0 : (rows > UI_MAX_ROWS ? UI_MAX_ROWS : rows);
  int cols = w / GR_ASCII_WIDTH;
  text_cols = cols > 63 ? 63 : cols;
  LOGD("%s: mmitest gr_width=%d, text_cols=%d\n", "ui_init", w, cols);
  int ascii_height = 0;
  gr_font_size(&cwidth, &char_height, &ewidth, &ascii_height);
  // The menu buffers hold 47 items; a page needs at least one row.
  int pages = (h - h / 8) / UI_ROW_HEIGHT - 2;
  page_num = pages < 1 ? 1 : (pages > UI_MAX_ITEMS ? UI_MAX_ITEMS : pages);
  LOGD("%s: mmitest gr_height=%d, text_rows=%d, text_tp_rows=%d, page_num=%d\n", "ui_init", h,
       text_rows, text_tp_rows, page_num);
}

int ui_init(void) {
  LOGD("%s: mmitest ui_init!!\n", __func__);
  int ret = gr_init();
  input_open_all();
  ui_layout();
  input_set_screen(gr_width(), gr_height(), text_tp_rows);
  pthread_t thread;
  int err = pthread_create(&thread, nullptr, input_thread, nullptr);
  if (err != 0) {
    log_failure(err, 1, "%s: mmitest input thread start failed.", __func__);
  } else {
    pthread_detach(thread);
  }
  return ret;
}

void ui_show_blank(int) {
  ui_guard guard;
  background_image = nullptr;
  draw_screen_locked();
}

void ui_show_text(int visible) {
  ui_guard guard;
  text_visible = visible;
}

int ui_text_visible(void) {
  int visible;
  {
    ui_guard guard;
    visible = text_visible;
  }
  LOGD("%s: ui_text_visible %d\n", __func__, visible);
  return visible;
}

void ui_set_menu_change(int hint) {
  ui_guard guard;
  menu_change = hint;
}

int ui_get_menu_change(void) {
  ui_guard guard;
  return menu_change;
}

int ui_get_page_shown(void) {
  ui_guard guard;
  return page_shown;
}

// ---- menus ----

namespace {
const char* const* menu_list GUARDED_BY(ui_lock) = nullptr;  // items of the menu being shown
}

int ui_start_menu(const char* title, const char* const* items, int selection) {
  ui_guard guard;
  copy_menu_text(menu_title, title);
  menu_list = items;
  load_items_locked(items);
  menu_sel = selection;
  show_menu = 1;
  draw_screen_locked();
  gr_flip();
  return menu_sel;
}

int ui_update_menu(int selection, int itemnum) {
  ui_guard guard;
  if (show_menu && itemnum > 0) {
    if (selection < 0) selection = 0;
    if (selection >= itemnum) selection = itemnum - 1;
    menu_sel = selection;
    draw_screen_locked();
    gr_flip();
  }
  return menu_sel;
}

void ui_end_menu(void) {
  ui_guard guard;
  show_menu = 0;
  draw_screen_locked();
  gr_flip();
}

int device_handle_key(int key) {
  int action = NO_ACTION;
  if (ui_text_visible()) {
    if (key >= 1 && key <= text_tp_rows) {
      action = key;
    } else if (key == KEY_VIRTUAL_FAIL) {
      action = GO_HOME;
    } else if (key == KEY_VIRTUAL_NEXT) {
      action = KEY_VIR_NEXT_PAGE;
    } else if (key == KEY_VOLUMEDOWN) {
      action = HIGHLIGHT_DOWN;
    } else if (key == KEY_VOLUMEUP) {
      action = SELECT_ITEM;
    } else if (key == KEY_POWER) {
      action = GO_BACK;
    }
  }
  LOGD("%s: mmitest device_handle_key %d\n", __func__, action);
  LOGD("%s: mmitest %s\n", __func__, action_name(action));
  return action;
}

namespace {

// Name the menu's log lines carry.
const char kShowMenu[] = "ui_show_menu";

// One ui_show_menu call: its arguments and what it keeps from key to key.
struct menu_call {
  const char* title;
  const char* const* items;
  int root;
  int initial;
  int count;       // items, at most UI_MAX_ITEMS
  int per_page;    // page_num
  int saved_page;  // the page shown before, restored when a sub-menu is left
  int sel;         // the selected item
  struct timespec deadline;
};

// Shows the menu with the initial selection highlighted (on page 0 when the
// selection is one of the touchable rows).
void open_menu(menu_call* m) EXCLUDES(ui_lock) {
  int hint, page;
  {
    ui_guard guard;
    if (m->initial < text_tp_rows) page_shown = 0;
    hint = menu_change;
    page = page_shown;
  }
  LOGD("%s: mmitest uishow menu_change=%d,page_shown=%d\n", kShowMenu, hint, page);
  m->sel = ui_start_menu(m->title, m->items, m->initial < 0 ? 0 : m->initial);
}

// A touch on row `row` (from 1) of the shown page chooses the item there; a
// row under the last item is ignored (returns false).
bool choose_touched_row(menu_call* m, int row, int* result) EXCLUDES(ui_lock) {
  const int page = ui_get_page_shown();
  if (row > m->count - page * m->per_page || row > m->per_page) return false;
  const int chosen = page * m->per_page + row - 1;
  ui_update_menu(chosen, m->count);
  LOGD("%s: mmitest uishow chosen_item = %d\n", kShowMenu, chosen);
  ui_end_menu();
  *result = chosen;
  return true;
}

// Moves the highlight to the next item, wrapping to the first; the item
// list is copied again when the page hint changes or a new page starts.
void highlight_down(menu_call* m) EXCLUDES(ui_lock) {
  const int n = m->count, p = m->per_page;
  {
    ui_guard guard;
    if (n < p) {
      m->sel = (m->sel + 1) % n;
      page_shown = 0;
      menu_change = 0;
    } else if (m->sel + 1 >= n) {
      m->sel = 0;
      page_shown = 0;
      menu_change = 1;
    } else {
      m->sel = m->sel + 1;
      page_shown = m->sel / p;
      menu_change = page_hint(page_shown, n);
    }
    const bool reload = menu_change != menu_change_prev || m->sel % p == 0;
    menu_change_prev = menu_change;
    if (reload) load_items_locked(menu_list);
  }
  ui_update_menu(m->sel, n);
  LOGD("%s: mmitest uishow select=%d\n", kShowMenu, m->sel);
}

// Shows the next page with its first item selected; the first page follows
// the last.
void next_page(menu_call* m) EXCLUDES(ui_lock) {
  const int n = m->count, p = m->per_page;
  if (p >= n) {
    LOGD("%s: mmitest uishow one has one page\n", kShowMenu);
    return;
  }
  int page, hint;
  {
    ui_guard guard;
    const int next = page_shown + 1;
    if (next * p >= n) {
      page_shown = 0;
      m->sel = 0;
      menu_change = 1;
    } else {
      page_shown = next;
      m->sel = next * p;
      menu_change = page_hint(next, n);
    }
    menu_change_prev = menu_change;
    load_items_locked(menu_list);
    page = page_shown;
    hint = menu_change;
  }
  ui_update_menu(m->sel, n);
  LOGD("%s: mmitest itemnum=%d,page_shown=%d,menu_change = %d\n", kShowMenu, n, page, hint);
}

// Leaves a sub-menu: the parent reopens on the page it showed.
int leave_sub_menu(menu_call* m) EXCLUDES(ui_lock) {
  {
    ui_guard guard;
    menu_change = 0;
    page_shown = m->saved_page;
  }
  ui_end_menu();
  return -1;
}

// Home in the root menu: from a later page the menu opens again at page 0.
void root_home(menu_call* m) EXCLUDES(ui_lock) {
  if (ui_get_page_shown() == 0) return;
  LOGD("%s: mmitest sel=%d\n", kShowMenu, m->sel);
  {
    // Hint 0 lists the menu from item 0, so that is the page shown.
    ui_guard guard;
    page_shown = 0;
  }
  // A selection on another page would be chosen while an item of page 0 is
  // highlighted: start from item 0 instead.
  if (m->initial >= m->per_page) m->initial = 0;
  open_menu(m);
}

// Carries out one action of device_handle_key. Returns true when it ends the
// menu, with the result in *result.
bool menu_action(menu_call* m, int action, int* result) EXCLUDES(ui_lock) {
  if (action >= 1) return choose_touched_row(m, action, result);
  switch (action) {
    case SELECT_ITEM:
      if (m->count == 0) return false;  // nothing to choose
      ui_end_menu();
      *result = m->sel;
      return true;
    case HIGHLIGHT_DOWN:
      if (m->count > 0) highlight_down(m);
      return false;
    case KEY_VIR_NEXT_PAGE: next_page(m); return false;
    case GO_HOME:
      ui_set_menu_change(0);
      if (m->root) {
        root_home(m);
        return false;
      }
      *result = leave_sub_menu(m);
      return true;
    case GO_BACK:
      if (m->root) return false;
      *result = leave_sub_menu(m);
      return true;
    default: return false;
  }
}

}  // namespace

int ui_show_menu(const char* title, const char* const* items, int root, int initial, int itemnum) {
  return ui_show_menu_notice(title, items, root, initial, itemnum, nullptr);
}

int ui_show_menu_notice(const char* title, const char* const* items, int root, int initial,
                        int itemnum, const char* notice) {
  {
    ui_guard guard;
    copy_menu_text(menu_notice, notice);
  }
  ui_clear_key_queue();
  menu_call m;
  m.title = title;
  m.items = items;
  m.root = root;
  m.initial = initial;
  m.count = itemnum < 0 ? 0 : (itemnum > UI_MAX_ITEMS ? UI_MAX_ITEMS : itemnum);
  m.per_page = page_num;
  m.sel = 0;
  {
    ui_guard guard;
    m.saved_page = page_shown;
    menu_change_prev = menu_change;
  }
  clock_now(&m.deadline);

  open_menu(&m);
  for (;;) {
    const int key = wait_key(&m.deadline);
    LOGD("%s: mmitest ui_wait_key is %d\n", kShowMenu, key);
    int result;
    if (menu_action(&m, device_handle_key(key), &result)) return result;
  }
}

// ---- verdict waits ----

static int handle_button(const char* fn, const char* left, const char* middle, const char* right,
                         bool keep_keys) {
  struct timespec deadline;
  begin_button_wait(fn, left, middle, right, keep_keys, &deadline);
  int result;
  for (;;) {
    int key = wait_key(&deadline);
    LOGD("%s: mmitest key=%d\n", fn, key);
    if (key_blocked(key, left, middle, right)) continue;
    result = key_result(key);
    if (result >= 0) break;
  }
  pass_locked = 0;
  return result;
}

static int wait_button(const char* fn, const char* left, const char* middle, const char* right,
                       bool keep_keys) {
  struct timespec deadline;
  begin_button_wait(fn, left, middle, right, keep_keys, &deadline);
  int key = wait_key(&deadline);
  LOGD("%s: mmitest key=%d\n", fn, key);
  int result = key_blocked(key, left, middle, right) ? -1 : key;
  pass_locked = 0;
  return result;
}

int ui_handle_button(const char* left, const char* middle, const char* right) {
  return handle_button("ui_handle_button", left, middle, right, false);
}

int ui_wait_button(const char* left, const char* middle, const char* right) {
  return wait_button("ui_wait_button", left, middle, right, false);
}

// The log names stay those of the plain forms: what the operator sees and
// what the log says are the same wait.
int ui_handle_button_keep_keys(const char* left, const char* middle, const char* right) {
  return handle_button("ui_handle_button", left, middle, right, true);
}

int ui_wait_button_keep_keys(const char* left, const char* middle, const char* right) {
  return wait_button("ui_wait_button", left, middle, right, true);
}

// ---- screen widgets ----

void ui_set_style_colour(int style) {
  static const unsigned char styles[UI_STYLE_COUNT][3] = {
      {255, 255, 255},  // UI_STYLE_TEXT
      {0, 0, 0},        // UI_STYLE_BLACK
      {255, 0, 0},      // UI_STYLE_RED
      {0, 0, 255},      // UI_STYLE_BLUE
      {0, 255, 0},      // UI_STYLE_GREEN
      {255, 255, 0},    // UI_STYLE_YELLOW
      {33, 16, 28},     // UI_STYLE_BACKGROUND
      {255, 255, 255},  // UI_STYLE_WHITE
      {62, 30, 51},     // UI_STYLE_TITLE_BAR
      {235, 214, 228},  // UI_STYLE_TITLE_TEXT
      {201, 143, 182},  // UI_STYLE_HIGHLIGHT
      {17, 9, 14},      // UI_STYLE_HIGHLIGHT_TEXT
  };
  if (style < 0 || style >= UI_STYLE_COUNT) {
    gr_color(0, 0, 0, 255);
    return;
  }
  gr_color(styles[style][0], styles[style][1], styles[style][2], 255);
}

void ui_draw_background(void) {
  gr_group group;
  ui_set_style_colour(UI_STYLE_BACKGROUND);
  gr_fill(0, 0, gr_width(), gr_height());
  if (background_image != nullptr) {
    int iw = (int)gr_surface_width(background_image);
    int ih = (int)gr_surface_height(background_image);
    gr_blit(background_image, 0, 0, iw, ih, (gr_width() - iw) / 2, (gr_height() - ih) / 2);
  }
}

void ui_clear_screen(void) {
  ui_set_style_colour(UI_STYLE_BACKGROUND);
  gr_fill(0, 0, gr_width(), gr_height());
}

void ui_set_title(const char* text) {
  gr_group group;
  ui_set_style_colour(UI_STYLE_TITLE_BAR);
  gr_fill(0, 0, gr_width(), UI_ROW_HEIGHT);
  ui_set_style_colour(UI_STYLE_TITLE_TEXT);
  gr_text(0, char_height / 2 + char_height, text);
}

namespace {

// Width in pixels that gr_text gives a string: 18 per ASCII glyph, 29 per
// wide one, nothing for control bytes; an invalid sequence ends it.
int text_width(const char* text, size_t bytes) {
  int width = 0;
  size_t i = 0;
  while (i < bytes) {
    if ((unsigned char)text[i] < 0x20) {
      i++;
      continue;
    }
    uint32_t cp = 0;
    int used = utf8_decode(&cp, text + i, bytes - i);
    if (used < 1) break;
    width += gr_glyph_index(cp) < GR_ASCII_GLYPHS ? GR_ASCII_WIDTH : GR_WIDE_WIDTH;
    i += (size_t)used;
  }
  return width;
}

// One on-screen button: its square in the fill colour and its white label.
// A label that would leave the square at its usual x is broken at blanks
// into lines that are centred in the square, one above the other. Without
// a label the square is painted in the background colour, so that a button
// drawn before does not stay on screen looking live.
void draw_button(int x1, int y1, int x2, int y2, int fill, int label_x, const char* label) {
  if (label == nullptr) {
    ui_set_style_colour(UI_STYLE_BACKGROUND);
    gr_fill(x1, y1, x2, y2);
    return;
  }
  ui_set_style_colour(fill);
  gr_fill(x1, y1, x2, y2);
  ui_set_style_colour(UI_STYLE_WHITE);
  const int h = y2 - y1;
  const size_t bytes = strlen(label);
  if (label_x >= x1 && label_x + text_width(label, bytes) <= x2) {
    gr_text(label_x, y2 - h / 2 + char_height / 2, label);
    return;
  }
  struct span {
    size_t start, bytes;
  } lines[8];
  int count = 0;
  size_t i = 0;
  while (i < bytes && count < (int)(sizeof(lines) / sizeof(lines[0]))) {
    while (i < bytes && label[i] == ' ') i++;
    if (i == bytes) break;
    // The longest run of whole words from i that fits; at least one word.
    size_t end = i;
    size_t next = i;
    while (next < bytes) {
      size_t word_end = next;
      while (word_end < bytes && label[word_end] != ' ') word_end++;
      if (end > i && text_width(label + i, word_end - i) > x2 - x1) break;
      end = word_end;
      next = word_end;
      while (next < bytes && label[next] == ' ') next++;
      if (next == word_end) break;
    }
    lines[count++] = {i, end - i};
    i = end;
  }
  int bottom = y2 - h / 2 + char_height / 2 - char_height * (count - 1) / 2;
  for (int n = 0; n < count; n++, bottom += char_height) {
    char text[UI_TEXT_BYTES];
    size_t len = lines[n].bytes < sizeof(text) - 1 ? lines[n].bytes : sizeof(text) - 1;
    memcpy(text, label + lines[n].start, len);
    text[len] = '\0';
    gr_text(x1 + (x2 - x1 - text_width(text, len)) / 2, bottom, text);
  }
}

}  // namespace

void ui_draw_buttons(const char* left, const char* middle, const char* right) {
  gr_group group;
  const int w = gr_width();
  const int h = gr_height();
  const int top = h - h / 8;
  // With pass locked the pass square is painted in the background colour.
  draw_button(0, top, h / 8, h, UI_STYLE_GREEN, h / 16 - cwidth, pass_locked ? nullptr : left);
  int middle_x = w / 2 - cwidth;
  if (middle != nullptr) {
    size_t len = strlen(middle);
    if (len == 15) middle_x = w / 2 - cwidth * 5 / 2;
    if (len == 9) middle_x = w / 2 - cwidth * 3 / 2;
  }
  draw_button(w / 2 - h / 16, top, w / 2 + h / 16, h, UI_STYLE_BLUE, middle_x, middle);
  draw_button(w - h / 8, top, w, h, UI_STYLE_RED, w + h / 16 - h / 8 - cwidth, right);
}

namespace {

// Cuts a text into the pieces ui_draw_text_line draws one a row (drawing
// them when `draw` is set) and returns the row after the last piece.
int text_line(int row, int column, const char* text, bool draw) {
  if (text == nullptr) return row;
  const int w = gr_width();
  size_t bytes = strlen(text);
  int chars = 0;
  for (size_t i = 0; i < bytes; i++) {
    if (((unsigned char)text[i] & 0xC0) != 0x80) chars++;
  }
  const int line = (w - 9) / GR_ASCII_WIDTH;
  int piece_chars = (size_t)chars == bytes ? line : line - 10;
  if (piece_chars < 1) piece_chars = 1;
  const char* p = text;
  do {
    // A piece is copied into a 256-byte buffer: bound it there too.
    size_t n = (size_t)utf8_prefix_bytes(p, piece_chars);
    char piece[256];
    n = utf8_cut_bytes(p, n < sizeof(piece) - 1 ? n : sizeof(piece) - 1);
    if (n == 0 && *p != '\0') n = 1;  // a lone over-long sequence still advances
    if (draw) {
      memcpy(piece, p, n);
      piece[n] = '\0';
      gr_text(column * GR_ASCII_WIDTH, char_height * (row - 1) + 69, piece);
    }
    row++;
    p += n;
  } while (*p != '\0');
  return row;
}

}  // namespace

int ui_draw_text_line(int row, int column, const char* text) {
  // All pieces in one group: another thread's flip never shows half of it.
  gr_group group;
  return text_line(row, column, text, true);
}

int ui_text_line_rows(const char* text) {
  if (text == nullptr) return 0;
  return text_line(0, 0, text, false);
}

int ui_button_band_row(void) {
  const int h = gr_height();
  // Row r's cells end at its text bottom edge, 35 (r - 1) + 69.
  return (h - h / 8 - 69) / char_height + 2;
}

void ui_clear_rows(int row, int count) {
  ui_set_style_colour(UI_STYLE_BACKGROUND);
  gr_fill(0, char_height * row, gr_width(), char_height * (row + count));
}

void ui_draw_notice(const char* text) {
  // The white line under a full page lies on the row's top edge; it stays.
  const int top = UI_ROW_HEIGHT * (page_num + 1) + 1;
  ui_set_style_colour(UI_STYLE_BACKGROUND);
  gr_fill(0, top, gr_width(), UI_ROW_HEIGHT * (page_num + 2));
  ui_set_style_colour(UI_STYLE_RED);
  gr_text(0, UI_ROW_HEIGHT * (page_num + 1) + 17 + char_height, text);
}

void ui_draw_line(int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  const bool x_major = abs(dx) >= abs(dy);
  const int d = x_major ? abs(dx) : abs(dy);
  if (d == 0) return;
  const int major_diff = x_major ? dx : dy;
  if (major_diff > 0) {
    for (int i = 1; i <= d; i++) {
      if (x_major)
        gr_point(x1 + i, y1 + i * dy / d);
      else
        gr_point(x1 + i * dx / d, y1 + i);
    }
  } else {
    // Towards smaller coordinates: walk from the end point back, leaving
    // both end points out.
    for (int i = 1; i < d; i++) {
      if (x_major)
        gr_point(x2 + i, y2 + i * (y1 - y2) / d);
      else
        gr_point(x2 + i * (x1 - x2) / d, y2 + i);
    }
  }
}

void lcd_fill_colour(int red, int green, int blue) {
  gr_color(red, green, blue, 255);
  gr_fill(0, 0, gr_width(), gr_height());
}

// ---- text helpers ----

int ui_text_after(const char* text, char ch, char* dest, size_t size) {
  if (size == 0) return -1;
  dest[0] = '\0';
  const char* found = text ? strchr(text, ch) : nullptr;
  if (found == nullptr) return -1;
  size_t n = utf8_cut_bytes(found + 1, size - 1);
  memcpy(dest, found + 1, n);
  dest[n] = '\0';
  return 0;
}
