// Recording case handlers and radio calls for the auto test and report
// tests: every handler records its run, stores a scripted verdict with
// set_case_result() and returns a scripted result; the radio calls record
// themselves and can be held until a given case has run.
//
// Handlers and radio calls may run on the early-start threads: the recorder
// keeps everything under one lock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/case_ids.h"
#include "base/results.h"
#include "shell/auto_test.h"
#include "shell/case_tables.h"

class CaseRecorder {
 public:
  using Events_t = std::vector<std::string>;

  // Verdicts (1 pass, 2 fail) of case `id`, one per run of either of its
  // handlers; once used up a case passes.
  void script(unsigned id, std::vector<int> verdicts) {
    std::lock_guard<std::mutex> lock(mutex_);
    verdicts_[id].assign(verdicts.begin(), verdicts.end());
  }
  // Results a case handler returns, one per run; by default its verdict.
  void script_return(unsigned id, std::vector<int> results) {
    std::lock_guard<std::mutex> lock(mutex_);
    returns_[id].assign(results.begin(), results.end());
  }
  // The GPS open and the WiFi scan start return only after case `id` ran.
  void hold_radio_starts_until_case(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_until_ = (int)id;
  }

  // The GPS open runs `body` on its early-start thread before it returns.
  void script_gps_open(std::function<void()> body) {
    std::lock_guard<std::mutex> lock(mutex_);
    gps_body_ = std::move(body);
  }
  // Radio starts begun and not yet returned.
  int radio_starts_running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return starts_running_;
  }

  Events_t case_events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return case_events_;
  }
  Events_t radio_events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return radio_events_;
  }
  // Waits (up to 30 s) until the radio calls recorded `event`.
  bool wait_for_radio(const std::string& event) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] {
      for (const auto& e : radio_events_) {
        if (e == event) return true;
      }
      return false;
    });
  }

  int run(unsigned id, bool pretest) {
    int verdict, result;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      case_events_.push_back((pretest ? "pretest " : "run ") + std::to_string(id));
      verdict = next(&verdicts_[id], default_verdict(id, pretest));
      result = next(&returns_[id], verdict);
      if (pretest) {
        pretest_seen_ = true;
        changed_.notify_all();
      }
      if ((int)id == hold_until_ && !pretest) {
        released_ = true;
        changed_.notify_all();
      }
    }
    set_case_result(static_cast<case_id>(id), verdict);
    return pretest ? verdict : result;
  }

  int radio_start(const char* name, bool held) {
    std::unique_lock<std::mutex> lock(mutex_);
    radio_events_.push_back(name);
    starts_running_++;
    changed_.notify_all();
    if (gps_body_ && std::string(name) == "gps_open") {
      std::function<void()> body = gps_body_;
      lock.unlock();
      body();
      lock.lock();
    }
    if (held && hold_until_ >= 0) {
      changed_.wait_for(lock, std::chrono::seconds(30), [&] { return released_; });
      // Still starting for a while after the last case: a summary that does
      // not wait for the start judges the radio meanwhile and fails it. A
      // run that waits is never held up past this window.
      changed_.wait_for(lock, std::chrono::milliseconds(200), [&] { return pretest_seen_; });
    }
    radio_events_.push_back(std::string(name) + " done");
    started_[name] = true;
    starts_running_--;
    changed_.notify_all();
    return 0;
  }
  int radio_call(const char* name) {
    std::lock_guard<std::mutex> lock(mutex_);
    radio_events_.push_back(name);
    changed_.notify_all();
    return 0;
  }

  void reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    case_events_.clear();
    radio_events_.clear();
    verdicts_.clear();
    returns_.clear();
    started_.clear();
    hold_until_ = -1;
    released_ = false;
    pretest_seen_ = false;
    gps_body_ = nullptr;
  }

 private:
  static int next(std::deque<int>* scripted, int otherwise) {
    if (scripted->empty()) return otherwise;
    int v = scripted->front();
    scripted->pop_front();
    return v;
  }
  // A radio's pre-test passes once its start has ended, as the real ones
  // judge what the start found; every other case passes.
  int default_verdict(unsigned id, bool pretest) {
    if (!pretest) return RESULT_PASS;
    const char* start = id == CASE_GPS         ? "gps_open"
                        : id == CASE_WIFI      ? "wifi_scan_start"
                        : id == CASE_BLUETOOTH ? "bt_scan_start"
                                               : nullptr;
    if (start == nullptr) return RESULT_PASS;
    return started_[start] ? RESULT_PASS : RESULT_FAIL;
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Events_t case_events_, radio_events_;
  std::map<unsigned, std::deque<int>> verdicts_, returns_;
  std::map<std::string, bool> started_;
  int hold_until_ = -1;
  bool released_ = false;
  bool pretest_seen_ = false;
  std::function<void()> gps_body_;
  int starts_running_ = 0;
};

inline CaseRecorder& recorder() {
  static CaseRecorder r;
  return r;
}
inline void recording_cases_reset() { recorder().reset(); }

template <int ID>
int recording_case(void) {
  return recorder().run(ID, false);
}
template <int ID>
int recording_pretest(void) {
  return recorder().run(ID, true);
}

template <size_t... I>
std::vector<int (*)(void)> recording_handlers(bool pretest, std::index_sequence<I...>) {
  return pretest ? std::vector<int (*)(void)>{&recording_pretest<(int)I>...}
                 : std::vector<int (*)(void)>{&recording_case<(int)I>...};
}
// The recording handler of case `id` (0 to 63).
inline int (*recording_handler(unsigned id, bool pretest))(void) {
  static const std::vector<int (*)(void)> cases =
      recording_handlers(false, std::make_index_sequence<RESULT_RECORDS>());
  static const std::vector<int (*)(void)> pretests =
      recording_handlers(true, std::make_index_sequence<RESULT_RECORDS>());
  return (pretest ? pretests : cases)[id & 0xFFu];
}

inline int rec_gps_open(void) { return recorder().radio_start("gps_open", true); }
inline int rec_wifi_scan_start(void) { return recorder().radio_start("wifi_scan_start", true); }
inline void rec_bt_scan_start(void) { recorder().radio_start("bt_scan_start", false); }
inline int rec_gps_close(void) { return recorder().radio_call("gps_close"); }
inline int rec_wifi_close(void) { return recorder().radio_call("wifi_close"); }

inline const radio_calls* recording_radio(void) {
  static const radio_calls calls = {rec_gps_open, rec_gps_close, rec_wifi_scan_start,
                                    rec_wifi_close, rec_bt_scan_start};
  return &calls;
}

// The case tables with their titles and recording handlers.
inline const case_row* recording_auto_table(void) {
  static case_row rows[AUTO_TEST_ROWS];
  for (int i = 0; i < AUTO_TEST_ROWS; i++) {
    rows[i] = {auto_test_table[i].id, auto_test_table[i].title,
               recording_handler(case_row_case(&auto_test_table[i]), false)};
  }
  return rows;
}
inline const case_row* recording_pretest_table(void) {
  static case_row rows[PRETEST_ROWS];
  for (int i = 0; i < PRETEST_ROWS; i++) {
    rows[i] = {pretest_table[i].id, pretest_table[i].title,
               recording_handler(case_row_case(&pretest_table[i]), true)};
  }
  return rows;
}
inline const report_row* recording_report_table(void) {
  static report_row rows[REPORT_ROWS];
  for (int i = 0; i < REPORT_ROWS; i++) {
    const case_row& row = report_table[i].row;
    rows[i] = {{row.id, row.title, recording_handler(case_row_case(&row), false)}, 0};
  }
  return rows;
}

// The board or phone auto test over the recording tables and radio calls.
inline auto_test recording_auto_test(uint8_t mode) {
  auto_test test = mode == MODE_PCBA ? board_auto_test : phone_auto_test;
  test.table = recording_auto_table();
  test.pretests = recording_pretest_table();
  test.radio = recording_radio();
  return test;
}
