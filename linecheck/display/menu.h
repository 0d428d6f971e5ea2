// Text menu UI and screen widgets: the paged menu driven by keys and
// touches, the colour styles, the title bar, text rows of test screens and
// the three on-screen buttons through which every test ends.
//
// Threads: menus and verdict waits run on the thread that runs the shell or
// the test and block there for keys. The UI lock guards the menu state and
// menu drawing; test threads may end a wait with ui_push_result_key(). The
// button flags are written by test threads and read here.
#pragma once

#include <stddef.h>

#include <atomic>

// Screen geometry, set by ui_init() (or ui_layout()) from the usable screen
// before the UI threads start, and only read after that: no lock guards it.
#define UI_MAX_ROWS 48    // menu buffer rows; row 0 stays empty
#define UI_MAX_ITEMS 47   // items a menu holds
#define UI_TEXT_BYTES 64  // bytes of a menu title or item buffer
#define UI_ROW_HEIGHT 70  // menu row height in pixels
extern int text_tp_rows;  // menu rows that can be touched
extern int text_rows;
extern int text_cols;    // a title or item keeps text_cols - 1 bytes
extern int page_num;     // items per page, 1 to 47
extern int cwidth;       // wide cell width (29)
extern int char_height;  // cell height (35)
extern int ewidth;       // ASCII cell width (18)

// Button flags, set by test cases.
extern std::atomic<unsigned char> pass_locked;       // pass button hidden, pass keys ignored
extern std::atomic<unsigned char> buttons_disabled;  // on-screen buttons ignored
extern std::atomic<int> virtual_pass_blocked;        // on-screen pass ignored

// Results of ui_handle_button.
enum {
  UI_RESULT_BACK = 0,
  UI_RESULT_PASS = 1,
  UI_RESULT_FAIL = 2,
  UI_RESULT_NEXT = 4,
  UI_RESULT_VOLUME_UP = 5,
};

// Actions of device_handle_key.
enum {
  NO_ACTION = -1,
  HIGHLIGHT_DOWN = -3,
  SELECT_ITEM = -4,
  GO_BACK = -5,
  GO_HOME = -6,
  KEY_VIR_NEXT_PAGE = -7,
};

// Graphics, input devices, geometry and the UI threads. Returns 0, or -1
// when no display could be opened (the program then goes on dark).
int ui_init(void);
// Geometry from the current graphics surface, without devices or threads.
void ui_layout(void);

void ui_show_blank(int ignored);
void ui_show_text(int visible);
int ui_text_visible(void);

// Runs a menu until an item is chosen (its index) or a sub-menu is left (-1).
// `items` ends with a NULL entry; at most 47 items are used. `root` is 1 for
// the root menu, where Power does nothing.
int ui_show_menu(const char* title, const char* const* items, int root, int initial, int itemnum);
// As ui_show_menu(), with `notice` (NULL: none) drawn as by ui_draw_notice()
// on every frame of the menu.
int ui_show_menu_notice(const char* title, const char* const* items, int root, int initial,
                        int itemnum, const char* notice);
int ui_start_menu(const char* title, const char* const* items, int selection);
int ui_update_menu(int selection, int itemnum);
void ui_end_menu(void);
// Maps a key to a menu action or to a touched row (1..text_tp_rows).
int device_handle_key(int key);

// Page hint kept between menus (0 to 3), set by the root loop.
void ui_set_menu_change(int hint);
int ui_get_menu_change(void);
int ui_get_page_shown(void);

// Verdict wait: draws the buttons whose labels are given, then waits for a
// key. Returns UI_RESULT_*.
int ui_handle_button(const char* left, const char* middle, const char* right);
// One key: its raw code, or -1 when the buttons or flags do not allow it.
int ui_wait_button(const char* left, const char* middle, const char* right);
// The same waits without emptying the key queue first, for cases whose
// worker may push its verdict before the wait begins: the caller empties the
// queue itself before it starts the worker.
int ui_handle_button_keep_keys(const char* left, const char* middle, const char* right);
int ui_wait_button_keep_keys(const char* left, const char* middle, const char* right);

// Colour styles of the menus and test screens (all opaque).
enum ui_style {
  UI_STYLE_TEXT = 0,             // white (255, 255, 255): plain text
  UI_STYLE_BLACK = 1,            // (0, 0, 0)
  UI_STYLE_RED = 2,              // (255, 0, 0): failure text
  UI_STYLE_BLUE = 3,             // (0, 0, 255)
  UI_STYLE_GREEN = 4,            // (0, 255, 0): success text
  UI_STYLE_YELLOW = 5,           // (255, 255, 0)
  UI_STYLE_BACKGROUND = 6,       // (33, 16, 28): screen background
  UI_STYLE_WHITE = 7,            // (255, 255, 255): lines and labels
  UI_STYLE_TITLE_BAR = 8,        // (62, 30, 51)
  UI_STYLE_TITLE_TEXT = 9,       // (235, 214, 228)
  UI_STYLE_HIGHLIGHT = 10,       // (201, 143, 182): the highlight bar
  UI_STYLE_HIGHLIGHT_TEXT = 11,  // (17, 9, 14): the highlighted item's text
  UI_STYLE_COUNT
};

void ui_clear_screen(void);
// Part of the menu redraw, with the UI lock held: it reads the menu state.
void ui_draw_background(void);
void ui_set_title(const char* text);
// Draws text from text row `row` at x = column * 18, wrapping at the screen
// width. Returns the row after the last piece.
int ui_draw_text_line(int row, int column, const char* text);
// Rows that ui_draw_text_line would take for the text (0 for none).
int ui_text_line_rows(const char* text);
// The first text row whose cells reach into the button band (the bottom
// h/8 rows of the screen): a row above it never covers a button.
int ui_button_band_row(void);
void ui_clear_rows(int row, int count);
// Draws `text` in red on the notice row: the menu row under a full page,
// just above the buttons, which neither menu items nor buttons cover.
void ui_draw_notice(const char* text);
// Draws the three button squares: each given label on its square's colour,
// broken at blanks into centred lines when it would leave the square; a
// missing label (or the pass label while pass is locked) paints its square
// in the background colour. One drawing group, as are ui_set_title and
// ui_draw_text_line: no other thread's flip shows them half drawn.
void ui_draw_buttons(const char* left, const char* middle, const char* right);
// Sets the current colour to a style (ui_style); any other number gives
// black.
void ui_set_style_colour(int style);
void ui_draw_line(int x1, int y1, int x2, int y2);
void lcd_fill_colour(int red, int green, int blue);

// Copies what follows the first `ch` of `text` into dest (size bytes, always
// terminated, cut at a character boundary). Returns 0, or -1 (dest empty)
// when `text` holds no `ch`.
int ui_text_after(const char* text, char ch, char* dest, size_t size);
