// Test menus: list the supported cases of a table, run the chosen one and
// save the result file of the menu's mode after every run.
#include "shell/test_menus.h"

#include <time.h>

#include <iterator>

#include "base/log.h"
#include "base/results.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "shell/case_tables.h"
#include "shell/results_notice.h"

namespace {

// Describes one menu over rows first to last, both included. The mode goes into pcba_phone, and
// `files` names what is written after each case.
struct case_menu {
  uint8_t mode;
  const char* title;
  const case_row* table;
  int first, last;
  // Saved after every run, in this order; NULL ends the list.
  const char* files[3];
  // Adds a log line before each showing of the menu and changes nothing else.
  bool log_back;
};

// The list is collected once, because its titles carry no verdict that a run could change. rows[i]
// and items[i] share an index, so the chosen item leads straight to its row even where unsupported
// rows were left out.
int run_case_menu(const char* caller, const case_menu& menu) {
  pcba_phone = menu.mode;
  const case_row* rows[UI_MAX_ITEMS];
  const char* items[UI_MAX_ITEMS + 1];
  int count = collect_supported_rows(menu.table, menu.first, menu.last, rows, UI_MAX_ITEMS);
  for (int i = 0; i < count; i++) {
    items[i] = rows[i]->title;
    LOGD("%s: mmitest items[%d]=%s,pmenu[%d].title=%s\n", caller, i, items[i], i, rows[i]->title);
  }
  items[count] = nullptr;

  int chosen = -1;
  for (;;) {
    if (menu.log_back) LOGD("%s: mmitest back to main\n", caller);
    // The notice is worked out afresh for each showing, so a save that failed after the last case
    // appears on the menu too.
    chosen = ui_show_menu_notice(menu.title, items, 0, chosen, count,
                                 results_notice(menu.files, (int)std::size(menu.files)));
    LOGD("%s: mmitest chosen_item = %d\n", caller, chosen);
    if (chosen < 0) return 0;
    // Nothing past count was filled in rows, so such a choice is dropped and the menu shown again.
    if (chosen >= count) {
      chosen = -1;
      continue;
    }
    run_menu_row(caller, rows[chosen]);
    // The files are written whatever the handler returned; its result goes only to the log.
    for (const char* file : menu.files) {
      if (file != nullptr) write_bin(file);
    }
    show_results_notice(menu.files, (int)std::size(menu.files));
  }
}

}  // namespace

// Shared with the report menus. It neither saves results nor sets pcba_phone, so both are left to
// the caller, and row->handler must not be null.
int run_menu_row(const char* caller, const case_row* row) {
  LOGD("%s: mmitest select menu = <%s>\n", caller, row->title);
  time_t start = clock_wall();
  int result = row->handler();
  LOGD("%s: mmitest result=%d\n", caller, result);
  LOGD("%s: mmitest select menu = <%s> consume time = %d\n", caller, row->title,
       (int)(clock_wall() - start));
  return result;
}

int show_pcba_test_menu(void) {
  // Starts at row 1, so row 0 of the shared table is offered only by the phone menu, which starts
  // at 0.
  static const case_menu menu = {
      MODE_PCBA, "* Phone Test Item ", single_test_table,
      1,         SINGLE_TEST_ROWS - 1, {PCBA_RESULT_PATH, nullptr, nullptr},
      false};
  return run_case_menu(__func__, menu);
}

int show_phone_test_menu(void) {
  static const case_menu menu = {
      MODE_PHONE, "* Phone Test Item ", single_test_table,
      0,          SINGLE_TEST_ROWS - 1, {PHONE_RESULT_PATH, nullptr, nullptr},
      true};
  return run_case_menu(__func__, menu);
}

int show_suggestion_test_menu(void) {
  // Runs in its own mode but saves both files, the phone file first.
  static const case_menu menu = {MODE_PROPOSED,
                                 "> Proposed Items",
                                 proposed_table,
                                 0,
                                 PROPOSED_ROWS - 1,
                                 {PHONE_RESULT_PATH, PCBA_RESULT_PATH, nullptr},
                                 true};
  return run_case_menu(__func__, menu);
}

// Lists the whole table without a support check, so the chosen index applies to phone_info_table
// directly. It sets no mode and saves no file.
int show_phone_info_menu(void) {
  const char* items[PHONE_INFO_ROWS + 1];
  for (int i = 0; i < PHONE_INFO_ROWS; i++) items[i] = phone_info_table[i].title;
  items[PHONE_INFO_ROWS] = nullptr;
  LOGD("%s: mmitest menu_cnt=%d\n", __func__, PHONE_INFO_ROWS);

  int chosen = -1;
  for (;;) {
    chosen = ui_show_menu("> Phone Information", items, 0, chosen, PHONE_INFO_ROWS);
    LOGD("%s: mmitest chosen_item = %d\n", __func__, chosen);
    if (chosen < 0) return 0;
    if (chosen >= PHONE_INFO_ROWS) {
      chosen = -1;
      continue;
    }
    run_menu_row(__func__, &phone_info_table[chosen]);
  }
}
