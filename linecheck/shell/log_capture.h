// Log capture: keeps the device log of this run in
// /data/trelog/linecheck_log/linecheck.log and the previous run's in
// last_linecheck.log.
#pragma once

#define LOG_CAPTURE_DIR "/data/trelog/linecheck_log"
#define LOG_CAPTURE_FILE "linecheck.log"
#define LOG_CAPTURE_LAST "last_linecheck.log"
#define LOGCAT_PATH "/system/bin/logcat"
#define SYNC_PATH "/system/bin/sync"

// Rotates the files, starts logcat writing into the new one in the
// background and syncs. The directory is 0770 and the files 0660: they hold
// every log line of the device. Returns 0, or -1 at the first failure
// (logged).
int log_capture_start(void);

// Thread body: detaches and runs log_capture_start() once.
void* test_printlog_thread(void* arg);
