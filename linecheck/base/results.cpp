// Result arrays and result files; see results.h for the layout.
#include "base/results.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/log.h"
#include "base/mutex.h"
#include "base/safe_file.h"
#include "base/scoped_mutex.h"
#include "platform/host/devpath.h"

uint8_t pcba_phone = MODE_PHONE;
result_record pcba_results[RESULT_RECORDS];
result_record phone_results[RESULT_RECORDS];

// The result lock serialises loading and saving, and guards the flags that
// say how each went. It does not guard the result arrays: set_case_result()
// and the menus read and write those on the thread that runs the tests, the
// only one that also loads and saves them.
static lc_mutex result_lock;
static int pcba_loaded GUARDED_BY(result_lock);
static int phone_loaded GUARDED_BY(result_lock);
// Set while a file's results are not being kept: it could not be loaded, or
// its last save failed.
static int pcba_unsaved GUARDED_BY(result_lock);
static int phone_unsaved GUARDED_BY(result_lock);

// Each takes the result lock itself.
void results_reset(void) EXCLUDES(result_lock);
int results_loaded(const result_record* records) EXCLUDES(result_lock);
int results_saved(const char* path) EXCLUDES(result_lock);
int read_bin(void) EXCLUDES(result_lock);
int write_bin(const char* path) EXCLUDES(result_lock);

// Result files are readable by the reporting tools, writable by us only.
static const mode_t kResultFileMode = 0644;

void results_reset(void) {
  scoped_mutex hold(&result_lock);
  memset(pcba_results, 0, sizeof(pcba_results));
  memset(phone_results, 0, sizeof(phone_results));
  pcba_loaded = 0;
  phone_loaded = 0;
  pcba_unsaved = 0;
  phone_unsaved = 0;
}

int results_loaded(const result_record* records) {
  scoped_mutex hold(&result_lock);
  return records == pcba_results ? pcba_loaded : records == phone_results ? phone_loaded : 0;
}

int results_saved(const char* path) {
  scoped_mutex hold(&result_lock);
  if (strcmp(path, PCBA_RESULT_PATH) == 0) return !pcba_unsaved;
  if (strcmp(path, PHONE_RESULT_PATH) == 0) return !phone_unsaved;
  return 0;
}

// ---- creation ----

static int is_board_file(const char* path) { return strcmp(path, PCBA_RESULT_PATH) == 0; }

// The content of a result file on a fresh phone: every case untested, with
// its configuration flag.
static void fill_fresh(const char* path, result_record* records) {
  const uint8_t board = (uint8_t)is_board_file(path);
  for (unsigned n = 0; n < RESULT_RECORDS; n++) {
    records[n].board = board;
    records[n].id = (uint8_t)n;
    records[n].supported = case_flag((case_id)n);
    records[n].result = RESULT_UNTESTED;
  }
  if (board) records[0].supported = 0;  // the LCD test is never a board test
}

// Creates the file when it is missing. Returns what replace_file() does.
static int create_fresh(const char* path, result_record* fresh) {
  fill_fresh(path, fresh);
  return replace_file(path, fresh, RESULT_FILE_SIZE, kResultFileMode, 1);
}

int test_result_mkdir(void) {
  int ret = 0;
  result_record fresh[RESULT_RECORDS];

  // A creation that fails leaves no file behind, so the next start tries
  // again; the other file is created whatever happened to this one.
  int made = create_fresh(PCBA_RESULT_PATH, fresh);
  if (made == REPLACE_OPEN_FAILED) {
    log_failure(errno, __LINE__, "%s: mmitest,create %s failed.", __func__, PCBA_RESULT_PATH);
  } else if (made < 0) {
    log_failure(errno, __LINE__, "%s: mmitest %s write_len = %d.", __func__, PCBA_RESULT_PATH, -1);
  }
  if (made < 0) ret = -1;

  made = create_fresh(PHONE_RESULT_PATH, fresh);
  if (made == REPLACE_OPEN_FAILED) {
    log_failure(errno, __LINE__, "%s: mmitest create %s failed.", __func__, PHONE_RESULT_PATH);
  } else if (made < 0) {
    log_failure(errno, __LINE__, "%s: mmitest write %s failed! write_len = %d.", __func__,
                PHONE_RESULT_PATH, -1);
  }
  if (made < 0) ret = -1;
  return ret;
}

// ---- loading ----

// Log lines of a load: open failure and read failure.
struct load_logs {
  const char* open_fmt;
  const char* read_fmt;
};
static const load_logs kPhoneLoadLogs = {"%s: mmitest open %s failed",
                                         "%s: read %s failed,len = %d"};
static const load_logs kPcbaLoadLogs = {"%s: mmitest open %s failed.",
                                        "%s: read %s failed, len = %d"};

static const load_logs& logs_of(const char* path) {
  return strcmp(path, PCBA_RESULT_PATH) == 0 ? kPcbaLoadLogs : kPhoneLoadLogs;
}

enum { LOAD_OK = 0, LOAD_FAILED = -1, LOAD_DAMAGED = -2 };

// A file the program did not write as it is: shorter than 256 bytes, or a
// record whose id is not its index or whose board flag is not its file's.
static int is_damaged(const char* path, const uint8_t* buf, size_t got) {
  if (got < RESULT_FILE_SIZE) return 1;
  const uint8_t board = (uint8_t)is_board_file(path);
  for (int n = 0; n < RESULT_RECORDS; n++) {
    if (buf[4 * n] != board || buf[4 * n + 1] != n) return 1;
  }
  return 0;
}

// Reads `path` into `out`. Returns LOAD_OK, LOAD_FAILED (logged) when it
// cannot be opened or read, or LOAD_DAMAGED (out untouched).
static int load_file(const char* path, result_record* out) {
  const load_logs& logs = logs_of(path);
  char real[PATH_MAX];
  int fd =
      dev_path(real, sizeof(real), path) == 0 ? open(real, O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
  if (fd < 0) {
    log_failure(errno, __LINE__, logs.open_fmt, __func__, path);
    return LOAD_FAILED;
  }
  uint8_t buf[RESULT_FILE_SIZE];
  size_t got = 0;
  while (got < sizeof(buf)) {
    ssize_t n = read(fd, buf + got, sizeof(buf) - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      log_failure(errno, __LINE__, logs.read_fmt, __func__, path, (int)n);
      close(fd);
      return LOAD_FAILED;
    }
    if (n == 0) break;
    got += (size_t)n;
  }
  close(fd);
  if (is_damaged(path, buf, got)) return LOAD_DAMAGED;
  memcpy(out, buf, RESULT_FILE_SIZE);
  return LOAD_OK;
}

// A damaged file is kept aside as "<name>.damaged" (replacing an older one)
// and made anew as on a fresh phone: its bytes cannot be trusted, and left
// as they are they would either never be repaired or stamp a verdict on
// records that are not there.
static int renew_damaged(const char* path, result_record* out) {
  char real[PATH_MAX], kept[PATH_MAX];
  if (dev_path(real, sizeof(real), path) < 0 ||
      snprintf(kept, sizeof(kept), "%s.damaged", real) >= (int)sizeof(kept)) {
    log_failure(ENAMETOOLONG, __LINE__, "%s: %s path too long", __func__, path);
    return -1;
  }
  // rename() replaces the older copy, or a link in its place, never following it.
  if (rename(real, kept) < 0) {
    log_failure(errno, __LINE__, "%s: %s is damaged and cannot be kept aside", __func__, path);
    return -1;
  }
  log_failure(EUCLEAN, __LINE__, "%s: %s is damaged: kept as %s.damaged, made anew", __func__, path,
              path);
  result_record fresh[RESULT_RECORDS];
  if (create_fresh(path, fresh) != 0) {
    log_failure(errno, __LINE__, "%s: mmitest create %s failed.", __func__, path);
    return -1;
  }
  memcpy(out, fresh, sizeof(fresh));
  return 0;
}

// Loads `path` into `out`, making a damaged file anew first. Returns 0, or
// -1 (logged) when nothing could be loaded.
static int load_or_renew(const char* path, result_record* out) {
  int loaded = load_file(path, out);
  if (loaded == LOAD_DAMAGED) return renew_damaged(path, out);
  return loaded == LOAD_OK ? 0 : -1;
}

// `loaded` and `unsaved` point to the file's flags.
static int load_locked(const char* path, result_record* records, int* loaded, int* unsaved)
    REQUIRES(result_lock) {
  *loaded = load_or_renew(path, records) == 0;
  if (!*loaded) memset(records, 0, RESULT_FILE_SIZE);
  *unsaved = !*loaded;
  return *loaded ? 0 : -1;
}

int read_bin(void) {
  scoped_mutex hold(&result_lock);
  int phone = load_locked(PHONE_RESULT_PATH, phone_results, &phone_loaded, &phone_unsaved);
  int pcba = load_locked(PCBA_RESULT_PATH, pcba_results, &pcba_loaded, &pcba_unsaved);
  return phone == 0 && pcba == 0 ? 0 : -1;
}

// ---- saving ----

static int verdict_counts(const result_record& r) {
  if (r.supported != 1) return 0;
  // RTC, OTG, Tel and EMMC are informative only.
  return r.id != 24 && r.id != 25 && r.id != 26 && r.id != 45;
}

uint8_t result_verdict(const result_record* records, uint8_t previous) {
  int counted = 0;
  int passed = 0;
  for (int n = 0; n < VERDICT_RECORD; n++) {
    if (!verdict_counts(records[n])) continue;
    counted++;
    if (records[n].result == RESULT_FAIL) return RESULT_FAIL;
    if (records[n].result == RESULT_PASS) passed++;
  }
  if (counted == 0) return RESULT_UNTESTED;
  // A counted case still untested keeps what the file said before, so a
  // failure retested to pass stays visible until the rest is done.
  return passed == counted ? (uint8_t)RESULT_PASS : previous;
}

// The file failed to load earlier: load it now, keeping the results that
// tests stored in memory since then.
static int reload_locked(const char* path, result_record* records, int* loaded)
    REQUIRES(result_lock) {
  result_record disk[RESULT_RECORDS];
  if (load_or_renew(path, disk) < 0) return -1;
  for (int n = 0; n < RESULT_RECORDS; n++) {
    if (n != VERDICT_RECORD && records[n].result != RESULT_UNTESTED) {
      disk[n].result = records[n].result;
    }
  }
  memcpy(records, disk, sizeof(disk));
  *loaded = 1;
  return 0;
}

int write_bin(const char* path) {
  result_record* records;
  int* loaded;
  int* unsaved;
  if (strcmp(path, PCBA_RESULT_PATH) == 0) {
    records = pcba_results;
    loaded = &pcba_loaded;
    unsaved = &pcba_unsaved;
  } else if (strcmp(path, PHONE_RESULT_PATH) == 0) {
    records = phone_results;
    loaded = &phone_loaded;
    unsaved = &phone_unsaved;
  } else {
    log_failure(EINVAL, __LINE__, "%s: %s is not a result file", __func__, path);
    return -1;
  }

  scoped_mutex hold(&result_lock);
  // Until a save works again, the screens tell the operator.
  *unsaved = 1;
  char real[PATH_MAX];
  if (dev_path(real, sizeof(real), path) < 0 || access(real, F_OK) < 0) {
    log_failure(errno, __LINE__, "%s: mmitest open %s failed.", __func__, path);
    return -1;
  }
  if (!*loaded && reload_locked(path, records, loaded) < 0) {
    // Writing now would replace the stored results with an empty array.
    log_failure(errno, __LINE__, "%s: %s was never loaded, not saving", __func__, path);
    return -1;
  }
  result_record* verdict = &records[VERDICT_RECORD];
  verdict->result = result_verdict(records, verdict->result);
  if (replace_file(path, records, RESULT_FILE_SIZE, kResultFileMode, 0) < 0) {
    log_failure(errno, __LINE__, "%s: write %s failed,len = %d", __func__, path, -1);
    return -1;
  }
  *unsaved = 0;
  LOGD("%s: %s pcba_phone = %d,len = %d\n", __func__, path, pcba_phone, RESULT_FILE_SIZE);
  return 0;
}

// ---- recording ----

void set_case_result(case_id id, int result) {
  if (id >= RESULT_RECORDS || (result != RESULT_PASS && result != RESULT_FAIL)) return;
  result_record* records = pcba_phone == MODE_PCBA ? pcba_results : phone_results;
  records[id].result = (uint8_t)result;
  if (id == CASE_OTG || id == CASE_TEL) pcba_results[id].result = (uint8_t)result;
}
