// Reboot, power off and factory reset.
#include "shell/reboot.h"

#include <cutils/android_reboot.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/log.h"
#include "base/safe_file.h"
#include "platform/host/clock.h"
#include "platform/host/devpath.h"

int phone_reboot(void) {
  LOGD("%s: ==== phone_reboot enter ====\n\n", __func__);
  sync();
  android_reboot(ANDROID_RB_RESTART2, 0, "normal");
  return 0;
}

int show_phone_poweroff(void) {
  LOGD("%s: ==== show_phone_reboot enter ====\n\n", __func__);
  sync();
  android_reboot(ANDROID_RB_POWEROFF, 0, "normal");
  return 0;
}

// Recovery commands can wipe or install anything: only root and the cache
// group may reach them.
static void make_recovery_dir(void) {
  char real[PATH_MAX];
  if (dev_path(real, sizeof(real), RECOVERY_DIR) < 0) return;
  if (mkdir(real, 0770) < 0) {
    if (errno != EEXIST) {
      log_failure(errno, __LINE__, "%s: mkdir /cache/recovery/ failed.", __func__);
    }
    return;
  }
  int fd = open(real, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    if (fchmod(fd, 0770) < 0) {
      log_failure(errno, __LINE__, "%s: chmod /cache/recovery/ failed.", __func__);
    }
    close(fd);
  }
}

int phone_shutdown(void) {
  time_t start = clock_wall();
  make_recovery_dir();

  static const char kCommand[] = RECOVERY_WIPE_COMMAND;
  // Written whole and renamed into place: recovery never sees a torn file or
  // the tail of an older, longer one.
  int ret = replace_file(RECOVERY_COMMAND_PATH, kCommand, sizeof(kCommand) - 1, 0600, 0);
  if (ret == REPLACE_OPEN_FAILED) {
    log_failure(errno, __LINE__, "%s: open /cache/recovery/command failed", __func__);
    return -1;
  }
  if (ret < 0) {
    log_failure(errno, __LINE__, "%s: write /cache/recovery/command failed", __func__);
    return -1;
  }
  sync();
  LOGD("%s: mmitest select menu = <%s> consume time = %d\n", __func__, "< Factory Reset",
       (int)(clock_wall() - start));
  clock_sleep_ms(200);
  android_reboot(ANDROID_RB_RESTART2, 0, "recovery");
  return 0;
}
