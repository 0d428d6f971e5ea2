// Case results: the board (PCBA) and whole-phone result arrays in memory and
// their 256-byte files under /productinfo.
//
// Each file holds 64 four-byte records, record n at offset 4 * n:
// {board flag (1 board, 0 phone), case id n, supported flag, result}. The
// result byte of record 63 is the file's overall verdict.
//
// Thread rules: loading and saving take the result lock; set_case_result()
// writes single bytes without it from the thread that runs the test.
#pragma once

#include <stdint.h>

#include "base/case_ids.h"

#define PCBA_RESULT_PATH "/productinfo/PCBAtest.txt"
#define PHONE_RESULT_PATH "/productinfo/wholephonetest.txt"

#define RESULT_RECORDS 64
#define RESULT_FILE_SIZE (RESULT_RECORDS * 4)
#define VERDICT_RECORD 63

enum case_result {
  RESULT_UNTESTED = 0,
  RESULT_PASS = 1,
  RESULT_FAIL = 2,
  RESULT_NOT_SUPPORTED = 3,  // shown as "NS"; never written by this program
};

struct result_record {
  uint8_t board;      // 1 in the board file, 0 in the whole-phone file
  uint8_t id;         // the record's own index
  uint8_t supported;  // the case's configuration flag; 1 counts for the verdict
  uint8_t result;     // enum case_result
};
static_assert(sizeof(result_record) == 4, "result files hold 4-byte records");

// Which menu, auto test or report is active: decides the array that
// set_case_result() writes.
enum test_mode { MODE_PHONE = 0, MODE_PCBA = 1, MODE_PROPOSED = 2 };
extern uint8_t pcba_phone;

extern result_record pcba_results[RESULT_RECORDS];
extern result_record phone_results[RESULT_RECORDS];

// Creates whichever result file is missing, filled from the configuration
// (all untested). Existing files are left as they are. Returns 0 when both
// files exist afterwards, else -1 (logged).
int test_result_mkdir(void);

// Loads both files into the arrays, each on its own; an array whose file
// cannot be read stays zero and is marked as not loaded. A damaged file
// (shorter than 256 bytes, or a record whose id is not its index or whose
// board flag is not its file's) is renamed "<name>.damaged", replacing an
// older one, and made anew as on a fresh phone (logged). Returns 0 when both
// loaded, else -1 (logged).
int read_bin(void);

// Recomputes the verdict of the array that belongs to `path` (one of the two
// result paths) and replaces the file with it. An array whose file has not
// been loaded is loaded first (results set since are kept); if that fails
// nothing is written. Returns 0, or -1 (logged) when nothing was saved.
int write_bin(const char* path);

// Stores RESULT_PASS or RESULT_FAIL for case `id` in the array of the active
// mode; OTG and Tel (CASE_OTG, CASE_TEL) also go to the board array. Other
// results (a key wait's UI_RESULT_PASS and UI_RESULT_FAIL are the same two)
// and ids of 64 and above are ignored. Nothing is saved here.
void set_case_result(case_id id, int result);

// The overall verdict that `records` should carry, given the one it has.
uint8_t result_verdict(const result_record* records, uint8_t previous);

// Non-zero once the array has been loaded from (or created into) its file.
int results_loaded(const result_record* records);

// Non-zero while the results of the file at `path` (one of the two result
// paths) are being kept: 0 after its file could not be loaded at start or
// its last save failed, until a save succeeds.
int results_saved(const char* path);

// Zeroes both arrays and marks them not loaded (start-up state).
void results_reset(void);
