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

struct early_starts {
  pthread_t gps, radios;
  bool gps_running, radios_running;
};

void start_early(early_starts* starts, const radio_calls* radio) {
  void* arg = const_cast<radio_calls*>(radio);
  int err = pthread_create(&starts->gps, nullptr, test_gps_open, arg);
  starts->gps_running = err == 0;
  if (err != 0) log_failure(err, __LINE__, "%s: create the gps thread failed", __func__);
  err = pthread_create(&starts->radios, nullptr, eng_bt_wifi_start, arg);
  starts->radios_running = err == 0;
  if (err != 0) log_failure(err, __LINE__, "%s: create the bt and wifi thread failed", __func__);
}

// Waits until both radios have been started (or failed to start).
void join_early(early_starts* starts) {
  if (starts->gps_running) pthread_join(starts->gps, nullptr);
  if (starts->radios_running) pthread_join(starts->radios, nullptr);
  starts->gps_running = starts->radios_running = false;
}

// An aborted run does not wait: the threads end on their own.
void detach_early(early_starts* starts) {
  if (starts->gps_running) pthread_detach(starts->gps);
  if (starts->radios_running) pthread_detach(starts->radios);
  starts->gps_running = starts->radios_running = false;
}

bool is_pretest_case(const auto_test* test, unsigned id) {
  for (int i = 0; i < test->pretest_count; i++) {
    if (case_row_case(&test->pretests[i]) == id) return true;
  }
  return false;
}

const result_record* mode_results(void) {
  return pcba_phone == MODE_PCBA ? pcba_results : phone_results;
}

}  // namespace

void* test_gps_open(void* radio) {
  const radio_calls* calls = static_cast<const radio_calls*>(radio);
  if (case_supported(CASE_GPS)) {
    int ret = calls->gps_open();
    if (ret < 0) log_failure(errno, __LINE__, "%s: gps open error = %d", __func__, ret);
  }
  return nullptr;
}

void* eng_bt_wifi_start(void* radio) {
  const radio_calls* calls = static_cast<const radio_calls*>(radio);
  LOGD("%s: ==== eng_bt_wifi_start ====\n", __func__);
  if (case_supported(CASE_WIFI)) calls->wifi_scan_start();
  if (case_supported(CASE_BLUETOOTH)) calls->bt_scan_start();
  LOGD("%s: ==== eng_bt_wifi_end ====\n", __func__);
  return nullptr;
}

// --- Summary and retest -----------------------------------------------------

void show_multi_test_result(const case_row* pretests, int pretest_count, const case_row* titles,
                            int title_count) {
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
    int result = rows[i]->handler();
    bool pass = result == RESULT_PASS;
    unsigned id = case_row_case(rows[i]);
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
  early_starts starts;
  start_early(&starts, test->radio);
  pcba_phone = test->mode;

  const case_row* run_list[AUTO_TEST_ROWS];
  int count =
      collect_supported_rows(test->table, test->first, test->last, run_list, AUTO_TEST_ROWS);
  for (int i = 0; i < count; i++) {
    LOGD("%s: mmitest pmenu[%d].title=%s\n", test->caller, i, run_list[i]->title);
  }

  for (int i = 0; i < count; i++) {
    const case_row* row = run_list[i];
    unsigned id = case_row_case(row);
    if (is_pretest_case(test, id)) {
      LOGD("%s: mmitest break, id=%d\n", test->caller, (int)id);
      continue;
    }
    LOGD(test->do_format, test->caller, (int)id);
    time_t start = clock_wall();
    int result = row->handler();
    gr_color(0, 0, 0, 255);
    gr_clear();
    LOGD("%s: mmitest select menu = <%s> consume time = %d\n", test->caller, row->title,
         (int)(clock_wall() - start));
    if (ends_auto_test(result)) {
      detach_early(&starts);
      write_bin(test->result_path);
      show_results_notice(&test->result_path, 1);
      return 0;
    }
  }

  join_early(&starts);
  show_multi_test_result(test->pretests, test->pretest_count, test->table, AUTO_TEST_ROWS);
  // The run's results are saved at its end: a file that could not be read
  // or written before tells already on the summary.
  if (const char* notice = results_notice(&test->result_path, 1)) {
    ui_draw_notice(notice);
    gr_flip();
  }
  test->radio->gps_close();
  test->radio->wifi_close();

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
