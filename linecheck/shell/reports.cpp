// The board, phone and proposed report menus.
#include "shell/reports.h"

#include <stdio.h>

#include <iterator>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/log.h"
#include "base/results.h"
#include "display/menu.h"
#include "shell/results_notice.h"
#include "shell/test_menus.h"

namespace {

// Rows up to this one report cases; the proposed items follow.
const int kLastCaseRow = 32;

// One index n ties rows[n], text[n] and items[n] together. items points into text of the same
// object, so a copy of the struct would still point at the original's text. The extra slot in
// items holds the closing null.
struct report_items {
  const report_row* rows[UI_MAX_ITEMS];
  char text[UI_MAX_ITEMS][UI_TEXT_BYTES];
  const char* items[UI_MAX_ITEMS + 1];
  int count;
};

// Rebuilds the whole list from the stored results. Unsupported rows are skipped, so item n need
// not be row first + n, and a choice has to go through out->rows.
void build_items(const report_menu* menu, report_items* out) {
  const result_record* results = menu->mode == MODE_PCBA ? pcba_results : phone_results;
  out->count = 0;
  for (int i = menu->first; i <= menu->last && out->count < UI_MAX_ITEMS; i++) {
    const report_row* row = &menu->rows[i];
    case_id id = case_row_case(&row->row);
    if (menu->mode == MODE_PROPOSED) {
      LOGD("%s: CASE_TEST_TEL = %d, ID = %d, NUM= %d\n", menu->caller, CASE_TEL, (int)id,
           REPORT_ROWS);
    }
    if (!case_supported(id)) continue;
    int n = out->count++;
    out->rows[n] = row;
    // The title without its "> ".
    const char* title = row->row.title;
    // Stops at the terminator, so a title shorter than two characters gives an empty name. "> Test
    // Key" with RESULT_PASS becomes "Test Key:PASS".
    for (int skip = 0; skip < 2 && *title != '\0'; skip++) title++;
    snprintf(out->text[n], UI_TEXT_BYTES, "%s:%s", title, report_word(results[id].result));
    out->items[n] = out->text[n];
    LOGD("%s: mmitest <%d>-%s\n", menu->caller, n, out->text[n]);
  }
  out->items[out->count] = nullptr;
}

}  // namespace

// A byte that matches none of the three cases reads "NA", so a value this switch does not know
// still gives a printable word.
const char* report_word(uint8_t result) {
  switch (result) {
    case RESULT_PASS: return "PASS";
    case RESULT_FAIL: return "FAIL";
    case RESULT_NOT_SUPPORTED: return "NS";
    default: return "NA";
  }
}

int run_report(const report_menu* menu) {
  // Set before a case can run from the list, and left at this mode on return.
  pcba_phone = menu->mode;
  report_items list;
  int chosen = -1;
  for (;;) {
    // Built again on each pass, because the case just run may have changed its verdict.
    build_items(menu, &list);
    chosen = ui_show_menu_notice(menu->title, list.items, 0, chosen, list.count,
                                 results_notice(menu->files, (int)std::size(menu->files)));
    LOGD("%s: mmitest chosen_item = %d\n", menu->caller, chosen);
    if (chosen < 0) return 0;
    // An index past the list would read beyond the filled rows, so it is dropped and the menu is
    // shown again without a previous choice.
    if (chosen >= list.count) {
      chosen = -1;
      continue;
    }
    run_menu_row(menu->caller, &list.rows[chosen]->row);
    // Saving comes before the notice, so that a write failing just now is already reported on this
    // case's screen.
    for (const char* file : menu->files) {
      if (file != nullptr) write_bin(file);
    }
    show_results_notice(menu->files, (int)std::size(menu->files));
  }
}

const report_menu board_report = {
    "show_pcba_test_result",    MODE_PCBA, "> Board Test Report", report_table, 1, kLastCaseRow,
    {PCBA_RESULT_PATH, nullptr}};

const report_menu phone_report = {
    "show_phone_test_result",    MODE_PHONE, "> Phone Test Report", report_table, 0, kLastCaseRow,
    {PHONE_RESULT_PATH, nullptr}};

// Runs from row 33 to row 39. Its verdicts come from phone_results, since build_items reads the
// board array in MODE_PCBA only.
const report_menu proposed_report = {"show_suggestion_test_result",
                                     MODE_PROPOSED,
                                     "> Proposed Test Report",
                                     report_table,
                                     kLastCaseRow + 1,
                                     REPORT_ROWS - 1,
                                     {PHONE_RESULT_PATH, PCBA_RESULT_PATH}};

int show_pcba_test_result(void) { return run_report(&board_report); }

int show_phone_test_result(void) { return run_report(&phone_report); }

int show_suggestion_test_result(void) { return run_report(&proposed_report); }
