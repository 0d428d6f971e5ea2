// The board and phone auto tests, their early radio starts, the pre-test
// summary and the retest of failed cases.
#include "shell/auto_test.h"

#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/bt_case.h"
#include "cases/gps_case.h"
#include "cases/wifi_case.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "shell/results_notice.h"

namespace {

const int kSummaryFirstRow = 3;
const int kSummaryLineBytes = 128;
const int kSummaryPauseMs = 1000;

bool ends_auto_test(int result) {
  return result == UI_RESULT_NEXT || result == UI_RESULT_VOLUME_UP;
}

// --- Early starts ---------------------------------------------------------

// Deadlines of the early starts, counted from the moment they are started:
// each radio's own time-outs and a margin for the HAL's calls. A start not
// done by its deadline counts as failed; its thread ends on its own.
const int kStartMarginMs = 5000;
// How often the run looks whether the starts are done.
const int kStartCheckMs = 100;
const int kGpsStartDeadlineMs = GPS_OPEN_SETTLE_MS + kStartMarginMs;
const int kWifiStartDeadlineMs = WIFI_OPEN_TIMEOUT_MS + kStartMarginMs;
// Bluetooth starts after WiFi on the same thread: its deadline adds to
// WiFi's when WiFi starts too.
const int kBtStartDeadlineMs = BT_SCAN_TIMEOUT_MS + kStartMarginMs;

enum early_radio { EARLY_GPS, EARLY_WIFI, EARLY_BT, EARLY_RADIOS };
const case_id kEarlyCase[EARLY_RADIOS] = {CASE_GPS, CASE_WIFI, CASE_BLUETOOTH};
const char* const kEarlyName[EARLY_RADIOS] = {"GPS", "WiFi", "Bluetooth"};

// Shared by the run and the two early-start threads, and freed by the last
// of them to let go, so that a start that outlives its run touches nothing
// freed.
struct early_starts {
  pthread_mutex_t lock;
  int owners;
  const radio_calls* radio;
  bool wanted[EARLY_RADIOS];  // supported, so started early
  bool begun[EARLY_RADIOS];
  bool done[EARLY_RADIOS];
  bool missed[EARLY_RADIOS];  // not done by its deadline
  struct timespec deadline[EARLY_RADIOS];
};

void release_early(early_starts* starts) {
  pthread_mutex_lock(&starts->lock);
  const bool last = --starts->owners == 0;
  pthread_mutex_unlock(&starts->lock);
  if (!last) return;
  pthread_mutex_destroy(&starts->lock);
  delete starts;
}

void mark_early(early_starts* starts, int radio, bool* flags) {
  pthread_mutex_lock(&starts->lock);
  flags[radio] = true;
  pthread_mutex_unlock(&starts->lock);
}

bool start_thread(early_starts* starts, void* (*body)(void*), const char* what) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  pthread_mutex_lock(&starts->lock);
  starts->owners++;
  pthread_mutex_unlock(&starts->lock);
  int err = pthread_create(&thread, &attr, body, starts);
  pthread_attr_destroy(&attr);
  if (err == 0) return true;
  log_failure(err, __LINE__, "%s: create the %s thread failed", "start_early", what);
  release_early(starts);
  return false;
}

// Starts the two early-start threads; the run owns the result until
// release_early().
early_starts* start_early(const radio_calls* radio) {
  early_starts* starts = new early_starts();
  pthread_mutex_init(&starts->lock, nullptr);
  starts->owners = 1;
  starts->radio = radio;
  struct timespec now;
  clock_now(&now);
  const int deadline_ms[EARLY_RADIOS] = {kGpsStartDeadlineMs, kWifiStartDeadlineMs,
                                         kBtStartDeadlineMs};
  for (int r = 0; r < EARLY_RADIOS; r++) {
    starts->wanted[r] = case_supported(kEarlyCase[r]);
    starts->deadline[r] = now;
    timespec_add_ms(&starts->deadline[r], deadline_ms[r]);
  }
  if (starts->wanted[EARLY_WIFI])
    timespec_add_ms(&starts->deadline[EARLY_BT], kWifiStartDeadlineMs);
  // A thread that cannot be started starts nothing: its radios fail at once.
  if (!start_thread(starts, test_gps_open, "gps")) starts->missed[EARLY_GPS] = true;
  if (!start_thread(starts, eng_bt_wifi_start, "bt and wifi")) {
    starts->missed[EARLY_WIFI] = starts->missed[EARLY_BT] = true;
  }
  return starts;
}

// Waits until each wanted radio's start is done or past its deadline.
// Before waiting, says on the summary screen which radios still start.
void wait_early(early_starts* starts) {
  pthread_mutex_lock(&starts->lock);
  char line[kSummaryLineBytes] = "";
  for (int r = 0; r < EARLY_RADIOS; r++) {
    if (!starts->wanted[r] || starts->done[r] || starts->missed[r]) continue;
    snprintf(line + strlen(line), sizeof(line) - strlen(line), "%s%s",
             line[0] == '\0' ? "Still Starting: " : ", ", kEarlyName[r]);
  }
  pthread_mutex_unlock(&starts->lock);
  if (line[0] == '\0') return;
  LOGD("%s: %s\n", __func__, line);
  ui_set_style_colour(UI_STYLE_TEXT);
  ui_draw_text_line(kSummaryFirstRow, 0, line);
  gr_flip();

  for (int r = 0; r < EARLY_RADIOS; r++) {
    if (!starts->wanted[r]) continue;
    pthread_mutex_lock(&starts->lock);
    while (!starts->done[r] && !starts->missed[r]) {
      struct timespec now;
      clock_now(&now);
      // Bluetooth starts only after WiFi, on WiFi's thread.
      if (timespec_diff_ms(&starts->deadline[r], &now) <= 0 ||
          (r == EARLY_BT && !starts->begun[r] && starts->missed[EARLY_WIFI])) {
        starts->missed[r] = true;
        break;
      }
      pthread_mutex_unlock(&starts->lock);
      clock_sleep_ms(kStartCheckMs);
      pthread_mutex_lock(&starts->lock);
    }
    const bool missed = starts->missed[r];
    pthread_mutex_unlock(&starts->lock);
    if (missed) LOGE("%s: %s start not done in time, judged failed\n", __func__, kEarlyName[r]);
  }
  ui_clear_rows(kSummaryFirstRow, 1);
  gr_flip();
}

bool is_pretest_case(const auto_test* test, case_id id) {
  for (int i = 0; i < test->pretest_count; i++) {
    if (case_row_case(&test->pretests[i]) == id) return true;
  }
  return false;
}

const result_record* mode_results(void) {
  return pcba_phone == MODE_PCBA ? pcba_results : phone_results;
}

}  // namespace

void* test_gps_open(void* arg) {
  early_starts* starts = static_cast<early_starts*>(arg);
  if (starts->wanted[EARLY_GPS]) {
    mark_early(starts, EARLY_GPS, starts->begun);
    int ret = starts->radio->gps_open();
    if (ret < 0) log_failure(errno, __LINE__, "%s: gps open error = %d", __func__, ret);
    mark_early(starts, EARLY_GPS, starts->done);
  }
  release_early(starts);
  return nullptr;
}

void* eng_bt_wifi_start(void* arg) {
  early_starts* starts = static_cast<early_starts*>(arg);
  LOGD("%s: ==== eng_bt_wifi_start ====\n", __func__);
  if (starts->wanted[EARLY_WIFI]) {
    mark_early(starts, EARLY_WIFI, starts->begun);
    starts->radio->wifi_scan_start();
    mark_early(starts, EARLY_WIFI, starts->done);
  }
  if (starts->wanted[EARLY_BT]) {
    mark_early(starts, EARLY_BT, starts->begun);
    starts->radio->bt_scan_start();
    mark_early(starts, EARLY_BT, starts->done);
  }
  LOGD("%s: ==== eng_bt_wifi_end ====\n", __func__);
  release_early(starts);
  return nullptr;
}

// --- Summary and retest -----------------------------------------------------

void show_summary_title(void) {
  ui_clear_screen();
  ui_set_title("> Multi Test Report");
  gr_flip();
}

void show_multi_test_result(const case_row* pretests, int pretest_count, const case_row* titles,
                            int title_count, const case_id* failed, int failed_count) {
  ui_clear_screen();
  ui_set_title("> Multi Test Report");
  gr_flip();

  const case_row* rows[PRETEST_ROWS];
  int count = collect_supported_rows(pretests, 0, pretest_count - 1, rows, PRETEST_ROWS);
  for (int i = 0; i < count; i++) {
    LOGD("%s: mmitest pmenu[%d].title=%s\n", __func__, i, rows[i]->title);
  }
  int row = kSummaryFirstRow;
  for (int i = 0; i < count; i++) {
    case_id id = case_row_case(rows[i]);
    bool judged_failed = false;
    for (int f = 0; f < failed_count; f++) judged_failed = judged_failed || failed[f] == id;
    // A radio that did not start in time is not asked: it failed.
    int result = judged_failed ? RESULT_FAIL : rows[i]->handler();
    if (judged_failed) set_case_result(id, RESULT_FAIL);
    bool pass = result == RESULT_PASS;
    const char* title = rows[i]->title;
    for (int t = 0; t < title_count; t++) {
      if (case_row_case(&titles[t]) == id) {
        title = titles[t].title;
        break;
      }
    }
    char line[kSummaryLineBytes];
    // Without the title's leading '>': the line starts " Test ...".
    snprintf(line, sizeof(line), "%s: %s", title[0] != '\0' ? title + 1 : title,
             pass ? "PASS" : "FAIL");
    ui_set_style_colour(pass ? UI_STYLE_GREEN : UI_STYLE_RED);
    row = ui_draw_text_line(row, 0, line);
    gr_flip();
  }
  clock_sleep_ms(kSummaryPauseMs);
}

void retest_failed_cases(const case_row* const* run_list, int count) {
  const result_record* results = mode_results();
  for (int i = 0; i < count; i++) {
    if (results[case_row_case(run_list[i])].result != RESULT_FAIL) continue;
    if (ends_auto_test(run_list[i]->handler())) return;
  }
}

// --- The run ----------------------------------------------------------------

int run_auto_test(const auto_test* test) {
  early_starts* starts = start_early(test->radio);
  pcba_phone = test->mode;

  const case_row* run_list[AUTO_TEST_ROWS];
  int count =
      collect_supported_rows(test->table, test->first, test->last, run_list, AUTO_TEST_ROWS);
  for (int i = 0; i < count; i++) {
    LOGD("%s: mmitest pmenu[%d].title=%s\n", test->caller, i, run_list[i]->title);
  }

  for (int i = 0; i < count; i++) {
    const case_row* row = run_list[i];
    case_id id = case_row_case(row);
    if (is_pretest_case(test, id)) {
      LOGD("%s: mmitest break, id=%d\n", test->caller, (int)id);
      continue;
    }
    LOGD(test->do_format, test->caller, (int)id);
    time_t start = clock_wall();
    int result = row->handler();
    ui_set_style_colour(UI_STYLE_BLACK);
    gr_clear();
    LOGD("%s: mmitest select menu = <%s> consume time = %d\n", test->caller, row->title,
         (int)(clock_wall() - start));
    if (ends_auto_test(result)) {
      // The starts end on their own.
      release_early(starts);
      write_bin(test->result_path);
      show_results_notice(&test->result_path, 1);
      return 0;
    }
  }

  show_summary_title();
  wait_early(starts);
  case_id failed[EARLY_RADIOS];
  int failed_count = 0;
  for (int r = 0; r < EARLY_RADIOS; r++) {
    if (starts->missed[r]) failed[failed_count++] = kEarlyCase[r];
  }
  show_multi_test_result(test->pretests, test->pretest_count, test->table, AUTO_TEST_ROWS, failed,
                         failed_count);
  // The run's results are saved at its end: a file that could not be read
  // or written before tells already on the summary.
  if (const char* notice = results_notice(&test->result_path, 1)) {
    ui_draw_notice(notice);
    gr_flip();
  }
  // A start still inside its HAL keeps the radio's lock: closing it would
  // wait for that start. It is left as it is.
  if (!starts->missed[EARLY_GPS]) test->radio->gps_close();
  if (!starts->missed[EARLY_WIFI]) test->radio->wifi_close();
  release_early(starts);

  if (ui_handle_button(nullptr, "Retest Fail", "Back") == UI_RESULT_NEXT) {
    LOGD("%s: mmitest retest fail cases!\n", test->caller);
    retest_failed_cases(run_list, count);
  }
  write_bin(test->result_path);
  show_results_notice(&test->result_path, 1);
  return 0;
}

const auto_test board_auto_test = {"PCBA_auto_all_test",
                                   "%s: mmitest Do id=%d\n",
                                   MODE_PCBA,
                                   PCBA_RESULT_PATH,
                                   auto_test_table,
                                   1,
                                   AUTO_TEST_ROWS - 1,
                                   pretest_table,
                                   PRETEST_ROWS,
                                   &auto_radio_calls};

const auto_test phone_auto_test = {"auto_all_test",    "%s: mmitest Do, id=%d\n",
                                   MODE_PHONE,         PHONE_RESULT_PATH,
                                   auto_test_table,    0,
                                   AUTO_TEST_ROWS - 1, pretest_table,
                                   PRETEST_ROWS,       &auto_radio_calls};

int PCBA_auto_all_test(void) { return run_auto_test(&board_auto_test); }

int auto_all_test(void) { return run_auto_test(&phone_auto_test); }
