// Auto tests: the board and the whole-phone runs of every supported case in
// one go, the early start of the radios beside them, the summary of the
// pre-tests and the retest of the failed cases.
//
// Threads: an auto test runs on the main thread. Its two early-start threads
// only start the radios; before it judges the radios in the summary, the run
// waits for each start until that radio's deadline, so that no verdict is
// taken and no radio is closed while one of them still starts. A start past
// its deadline fails its radio, and its thread ends on its own, as the
// threads of a run aborted by the operator do; they share only state that
// the last of them frees.
#pragma once

#include <stdint.h>

#include "shell/case_tables.h"

// The radio calls an auto test makes. The root-menu entries use the real
// ones (auto_radio_calls); each may be called from an early-start thread.
struct radio_calls {
  int (*gps_open)(void);  // 0, or negative on failure
  int (*gps_close)(void);
  int (*wifi_scan_start)(void);  // 0, or negative on failure
  int (*wifi_close)(void);
  void (*bt_scan_start)(void);
};
extern const radio_calls auto_radio_calls;

// One auto test: its mode and result file, the rows of its run list, the
// pre-test rows its summary judges and the radios it starts early.
struct auto_test {
  const char* caller;     // the name its log lines carry
  const char* do_format;  // log line of a case run, with the caller and the id
  uint8_t mode;           // pcba_phone while it runs
  const char* result_path;
  const case_row* table;  // the run list is table[first..last], where supported
  int first, last;
  const case_row* pretests;  // judged by the summary, skipped in the run
  int pretest_count;
  const radio_calls* radio;
};

// "> Board Auto Test" (rows 1 to 32 of auto_test_table, the board file) and
// "> Phone Auto Test" (rows 0 to 32, the whole-phone file).
extern const auto_test board_auto_test;
extern const auto_test phone_auto_test;

// Runs the auto test: early starts, every supported case of its rows, the
// summary, the radio close, the retest offer and the save of its result
// file. A case ending with 4 (next) or 5 (volume up) saves the file and
// returns at once. Returns 0.
int run_auto_test(const auto_test* test);

// Bodies of the early-start threads; the argument is the run's shared
// record of its starts. Each starts its radios only when their cases are
// supported.
void* test_gps_open(void* starts);
void* eng_bt_wifi_start(void* starts);

// The summary's screen with only its title, "> Multi Test Report".
void show_summary_title(void);

// The pre-test summary "> Multi Test Report": runs the supported pre-test
// rows in order and draws a green PASS or red FAIL line for each, titled as
// the row of `titles` (title_count rows) with the same case; then pauses a
// second. The cases in `failed` (failed_count ids, radios that did not start
// in time) are not run: they are stored and shown as failed.
void show_multi_test_result(const case_row* pretests, int pretest_count, const case_row* titles,
                            int title_count, const case_id* failed, int failed_count);

// Runs, in order, the cases of the run list whose stored result in the
// active mode's array is a failure; stops after a case that ends with 4 or 5.
void retest_failed_cases(const case_row* const* run_list, int count);

// Root menu handlers ("> Board Auto Test", "> Phone Auto Test"); return 0.
int PCBA_auto_all_test(void);
int auto_all_test(void);
