// Log capture thread.
#include "shell/log_capture.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/log.h"
#include "platform/host/command.h"
#include "platform/host/devpath.h"

namespace {

// Takes errno before anything else can change it. `place` numbers the step: "system" is logged for
// both logcat (7) and sync (8), so only the number tells them apart. The -1 lets callers return
// the result directly.
int fail(const char* what, int place) {
  int err = errno;
  log_failure(err, place, "%s: %s failed.", "test_printlog_thread", what);
  return -1;
}

}  // namespace

int log_capture_start(void) {
  char dir[512];
  char file[512];
  if (dev_path(dir, sizeof(dir), LOG_CAPTURE_DIR) != 0 ||
      dev_path(file, sizeof(file), LOG_CAPTURE_DIR "/" LOG_CAPTURE_FILE) != 0) {
    return fail("mkdir " LOG_CAPTURE_DIR, 1);
  }
  // EEXIST is the usual answer once a first run has made the directory. The umask may narrow the
  // mode given here, so the fchmod below sets it again.
  if (mkdir(dir, 0770) != 0 && errno != EEXIST) return fail("mkdir " LOG_CAPTURE_DIR, 1);
  // Everything below works on the opened directory, so a link planted in
  // place of a name is never followed.
  int dfd = open(dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dfd < 0 || fchmod(dfd, 0770) != 0) {
    int ret = fail("chmod " LOG_CAPTURE_DIR, 2);
    if (dfd >= 0) close(dfd);
    return ret;
  }
  int ret = 0;
  // With both files present, the old last file is removed, the current one takes its name and a
  // new one is created. The existence checks let a first run, with neither file, go straight to
  // the create.
  if (faccessat(dfd, LOG_CAPTURE_LAST, F_OK, AT_SYMLINK_NOFOLLOW) == 0 &&
      unlinkat(dfd, LOG_CAPTURE_LAST, 0) != 0) {
    ret = fail("remove", 3);
  } else if (faccessat(dfd, LOG_CAPTURE_FILE, F_OK, AT_SYMLINK_NOFOLLOW) == 0 &&
             renameat(dfd, LOG_CAPTURE_FILE, dfd, LOG_CAPTURE_LAST) != 0) {
    ret = fail("rename", 4);
  } else {
    int fd = openat(dfd, LOG_CAPTURE_FILE, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0660);
    if (fd < 0) {
      ret = fail("creat " LOG_CAPTURE_DIR "/" LOG_CAPTURE_FILE, 5);
    } else {
      if (fchmod(fd, 0660) != 0) ret = fail("chmod " LOG_CAPTURE_DIR "/" LOG_CAPTURE_FILE, 6);
      close(fd);
    }
  }
  close(dfd);
  // The directory is closed on both outcomes before this return, and logcat is not started on a
  // half-finished rotation.
  if (ret != 0) return ret;

  const char* const logcat[] = {LOGCAT_PATH, "-v", "threadtime", "-f", file, nullptr};
  int status = cmd_spawn(logcat, CMD_BACKGROUND);
  if (status != 0) {
    // errno is only meaningful when the start itself failed.
    if (status != -1) errno = 0;
    return fail("system", 7);
  }
  const char* const sync_cmd[] = {SYNC_PATH, nullptr};
  status = cmd_spawn(sync_cmd, CMD_WAIT);
  if (!cmd_succeeded(status)) {
    if (status != -1) errno = 0;
    return fail("system", 8);
  }
  return 0;
}

// Detached, so nobody joins it. The result of log_capture_start() is dropped, and a failure shows
// only in the log.
void* test_printlog_thread(void*) {
  LOGD("%s: test_printlog_thread start\n", __func__);
  pthread_detach(pthread_self());
  log_capture_start();
  return nullptr;
}
