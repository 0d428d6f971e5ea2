// Case tables: which cases each test menu, auto test and summary offers, in
// which order, under which title and with which handler.
//
// A row is offered only when its case is supported by the configuration.
// The tables are fixed; only the low byte of a row's id names its case.
#pragma once

#include <stddef.h>

#include "base/case_ids.h"

// One row of a menu or case table: a case id, its title and its handler.
struct case_row {
  int id;  // enum case_id, or NO_CASE_ID
  const char* title;
  int (*handler)(void);
};

// The id of the rows that run no case (the root menu, phone information):
// they are offered without a support check.
#define NO_CASE_ID 0

#define AUTO_TEST_ROWS 33
#define SINGLE_TEST_ROWS 33
#define PROPOSED_ROWS 7
#define PHONE_INFO_ROWS 3
#define PRETEST_ROWS 5
#define REPORT_ROWS 40

// A row of the report menus: a case row and a word that is always 0.
struct report_row {
  case_row row;
  int reserved;
};

extern const case_row auto_test_table[AUTO_TEST_ROWS];
extern const case_row single_test_table[SINGLE_TEST_ROWS];
extern const case_row proposed_table[PROPOSED_ROWS];
extern const case_row phone_info_table[PHONE_INFO_ROWS];
extern const case_row pretest_table[PRETEST_ROWS];
// The board report shows rows 1 to 32, the phone report rows 0 to 32 and the
// proposed report rows 33 to 39.
extern const report_row report_table[REPORT_ROWS];

// The case id a row names.
case_id case_row_case(const case_row* row);

// Collects the supported rows table[first..last] in table order into `out`
// (room for `max`). Returns the number collected.
int collect_supported_rows(const case_row* table, int first, int last, const case_row** out,
                           int max);

// Handler of CASE_MTV ("test mtv"): nothing to test; returns 0.
int test_mtv_start(void);
