// The root menu of linecheck: the twelve entries the operator starts from,
// and the loop that shows it for the life of the program.
#pragma once

#include "shell/auto_test.h"
#include "shell/case_tables.h"
#include "shell/reports.h"

#define ROOT_MENU_TITLE "* Velmora Factory Test "
#define ROOT_MENU_ROWS 12

extern const case_row root_menu[ROOT_MENU_ROWS];

// Root menu handlers (each takes nothing and returns 0; the result is not
// used by the root loop): the auto tests (auto_test.h), the test menus below
// and the reports (reports.h).
int show_pcba_test_menu(void);
int show_phone_test_menu(void);
int show_suggestion_test_menu(void);
int show_phone_info_menu(void);

// State the root loop keeps between iterations.
struct root_menu_state {
  int chosen_item;  // last item chosen; -1 before the first
  int total_time;   // seconds spent in handlers since start-up
};

// One iteration of the root loop over `rows` (count entries): show the menu,
// run the chosen row's handler with its timing logs, set the page hint for
// the next iteration. Returns the chosen item (or the menu's negative
// result).
int root_menu_iteration(const case_row* rows, int count, root_menu_state* state);

// Runs the root menu for ever.
void show_root_menu(void) __attribute__((noreturn));
