// The four test menus of the root menu: board single tests, phone single
// tests, proposed items and phone information. Each runs its chosen case on
// the calling (main) thread and returns 0 once the operator leaves it.
#pragma once

struct case_row;

int show_pcba_test_menu(void);
int show_phone_test_menu(void);
int show_suggestion_test_menu(void);
int show_phone_info_menu(void);

// Runs a chosen row's handler with the menus' logs (the choice, the result
// and the seconds spent, under the caller's name); returns its result.
int run_menu_row(const char* caller, const case_row* row);
