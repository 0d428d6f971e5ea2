// Report menus: the stored verdict of every supported case of the board, the
// whole phone or the proposed items, from which any case can be run again.
// They run on the main thread.
#pragma once

#include <stdint.h>

#include "shell/case_tables.h"

// One report: its mode, title, rows and the files saved after a run.
struct report_menu {
  const char* caller;  // the name its log lines carry
  uint8_t mode;        // pcba_phone while it runs; the board array is read in MODE_PCBA
  const char* title;
  const report_row* rows;  // rows[first..last], where supported
  int first, last;
  const char* files[2];  // saved in this order after every run; NULL ends
};

// The board report (rows 1 to 32, the board file), the phone report (rows
// 0 to 32, the whole-phone file) and the proposed report (rows 33 to 39, the
// whole-phone file and then the board file).
extern const report_menu board_report;
extern const report_menu phone_report;
extern const report_menu proposed_report;

// The word an item shows for a stored result byte: "PASS", "FAIL", "NS" or
// "NA".
const char* report_word(uint8_t result);

// Shows the report until the operator leaves it; a chosen case runs, the
// files are saved and the list is rebuilt with the new verdicts. Returns 0.
int run_report(const report_menu* menu);

// Root menu handlers; return 0.
int show_pcba_test_result(void);
int show_phone_test_result(void);
int show_suggestion_test_result(void);
