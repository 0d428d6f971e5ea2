// SD card test (case 14): opens, mounts and sizes the memory card, then
// writes and reads back a test file in the external storage directory, once
// it is sure that directory lies on the card's own file system. The SD
// pre-test only mounts the card and opens it.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/node_text.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/command.h"
#include "platform/host/kernel.h"

#define SD_BLOCK_DEVICE "/dev/block/mmcblk1p1"
#define SD_SIZE "/sys/block/mmcblk1/size"
#define SD_MOUNT_POINT "/storage/sdcard0"
#define SD_PRETEST_MOUNT "mount -t vfat /dev/block/mmcblk1p1  /sdcard"

namespace {

const int kTestBytes = 512;
const int kPathBytes = 256;

int draw_failure(int row, const char* what) {
  ui_set_style_colour(UI_STYLE_RED);
  row = ui_draw_text_line(row, 0, what);
  return ui_draw_text_line(row, 0, "Test Fail!");
}

// Reads until `count` bytes arrived, the file ended or a read failed.
ssize_t read_full(int fd, unsigned char* buf, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = kdev_read(fd, buf + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += (size_t)n;
  }
  return (ssize_t)done;
}

// Whether the descriptor lies on the file system of the card `card` (the
// card's device number); logs why not.
bool on_the_card(const char* fn, int fd, const char* path, dev_t card, bool regular) {
  struct stat st;
  if (kdev_fstat(fd, &st) != 0) {
    log_failure(errno, __LINE__, "%s: stat %s failed", fn, path);
    return false;
  }
  if (regular && !S_ISREG(st.st_mode)) {
    log_failure(EINVAL, __LINE__, "%s: %s is not a regular file, left alone", fn, path);
    return false;
  }
  if (st.st_dev != card) {
    log_failure(EXDEV, __LINE__, "%s: %s is not on the card", fn, path);
    return false;
  }
  return true;
}

// Writes 512 bytes (byte i = i mod 256) into test.txt of the external
// storage directory and reads them back. The file stays. Returns 0 when
// they came back unchanged from the file system of the card `card`.
int sdcard_rw(dev_t card) {
  const char* fn = "sdcard_rw";
  const char* dir = getenv("SECONDARY_STORAGE");
  if (dir == nullptr) dir = getenv("EXTERNAL_STORAGE");
  if (dir == nullptr) {
    log_failure(errno, __LINE__, "%s: mmitest Can't find the external storage environment", fn);
    return -1;
  }
  char path[kPathBytes];
  int len = snprintf(path, sizeof(path), "%s/test.txt", dir);
  if (len < 0 || len >= (int)sizeof(path)) {
    log_failure(ENAMETOOLONG, __LINE__, "%s: mmitest the storage directory is too long: %s", fn,
                dir);
    return -1;
  }
  LOGD("%s: mmitest the sdcard_testfile : %s\n", fn, path);
  // A directory elsewhere (internal storage, a card that is not mounted)
  // would pass the check without the card: nothing is created there.
  int dir_fd = kdev_open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    log_failure(errno, __LINE__, "%s: create %s failed", fn, path);
    return -1;
  }
  bool on_card = on_the_card(fn, dir_fd, dir, card, false);
  // Root writes here: a planted link is not followed, and a fifo or device
  // in its place neither blocks the open nor is written.
  int fd =
      on_card ? kdev_openat(dir_fd, "test.txt",
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666)
              : -1;
  if (on_card && fd < 0) log_failure(errno, __LINE__, "%s: create %s failed", fn, path);
  kdev_close(dir_fd);
  if (fd < 0) return -1;
  if (!on_the_card(fn, fd, path, card, true)) {
    kdev_close(fd);
    return -1;
  }
  unsigned char data[kTestBytes];
  for (int i = 0; i < kTestBytes; i++) data[i] = (unsigned char)(i % 256);
  int ret = 0;
  if (kdev_write(fd, data, sizeof(data)) != (ssize_t)sizeof(data)) {
    log_failure(errno, __LINE__, "%s: write data failed", fn);
    ret = -1;
  } else {
    unsigned char back[kTestBytes];
    // A short read fails the check like a difference.
    if (lseek(fd, 0, SEEK_SET) != 0 || read_full(fd, back, sizeof(back)) != (ssize_t)sizeof(back) ||
        memcmp(data, back, sizeof(data)) != 0) {
      log_failure(errno, __LINE__, "%s: read data failed", fn);
      ret = -1;
    }
  }
  kdev_close(fd);
  return ret;
}

// Opens and mounts the card. Returns its descriptor, or -1 (failure drawn);
// *mounted tells whether the card's file system is mounted now.
int open_card(int* row, bool* mounted) {
  *mounted = false;
  int fd = kdev_open(SD_BLOCK_DEVICE, O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    log_failure(errno, __LINE__, "%s: open %s failed", "test_sdcard_start", SD_BLOCK_DEVICE);
    *row = draw_failure(*row, "SD Open Failed!");
    return -1;
  }
  ui_set_style_colour(UI_STYLE_GREEN);
  *row = ui_draw_text_line(*row, 0, "SD Open Success!");
  gr_flip();
  if (kdev_mount(SD_BLOCK_DEVICE, SD_MOUNT_POINT, "vfat", 0, nullptr) == 0) {
    *mounted = true;
  } else if (errno == EBUSY) {
    LOGD("%s: %s is mounted already\n", "test_sdcard_start", SD_BLOCK_DEVICE);
    *mounted = true;
  } else {
    // Without the card's file system the check below cannot pass.
    log_failure(errno, __LINE__, "%s: %s mount failed", "test_sdcard_start", SD_BLOCK_DEVICE);
    ui_set_style_colour(UI_STYLE_RED);
    *row = ui_draw_text_line(*row, 0, "SD Mount Failed!");
    gr_flip();
  }
  return fd;
}

// The card's device number, from its open block device; false (logged)
// when the descriptor is no block device.
bool card_number(int fd, dev_t* number) {
  struct stat st;
  int ok = kdev_fstat(fd, &st) == 0;
  if (!ok || !S_ISBLK(st.st_mode)) {
    log_failure(ok ? ENOTBLK : errno, __LINE__, "%s: %s is not a block device", "sdcard_rw",
                SD_BLOCK_DEVICE);
    return false;
  }
  *number = st.st_rdev;
  return true;
}

// Shows the card's size. Returns false (failure drawn) when it is unknown.
bool show_capacity(int* row) {
  char size[65];
  int n = node_read_text(SD_SIZE, size, sizeof(size));
  if (n == NODE_OPEN_FAILED) {
    log_failure(errno, __LINE__, "%s: open %s failed", "test_sdcard_start", SD_SIZE);
  } else if (n <= 0) {
    log_failure(errno, __LINE__, "%s: read %s failed,read_len=%d", "test_sdcard_start", SD_SIZE, n);
  }
  if (n <= 0) {
    *row = draw_failure(*row, "Failed to Get SD Capacity!");
    return false;
  }
  uint64_t sectors = 0;
  if (node_parse_u64(size, 10, &sectors) < 0) sectors = 0;
  LOGD("%s: %s value = %llu, read_len = %d\n", "test_sdcard_start", SD_SIZE,
       (unsigned long long)sectors, n);
  ui_set_style_colour(UI_STYLE_GREEN);
  *row = ui_draw_text_line(*row, 0, "SD Capacity:");
  char text[64];
  snprintf(text, sizeof(text), "%lld MB", (long long)(sectors / 2048));
  *row = ui_draw_text_line(*row, 0, text);
  gr_flip();
  return true;
}

}  // namespace

int test_sdcard_start(void) {
  ui_clear_screen();
  ui_set_title("> Test Sdcard");
  ui_set_style_colour(UI_STYLE_TEXT);
  int row = ui_draw_text_line(2, 0, "Start Testing SD:");
  gr_flip();

  int result = RESULT_FAIL;
  bool mounted = false;
  dev_t card = 0;
  int fd = open_card(&row, &mounted);
  if (fd >= 0 && show_capacity(&row)) {
    if (mounted && card_number(fd, &card) && sdcard_rw(card) == 0) {
      ui_set_style_colour(UI_STYLE_GREEN);
      ui_draw_text_line(ui_draw_text_line(row, 0, "SD RW Testing Good!"), 0, "Test Pass!");
      result = RESULT_PASS;
    } else {
      draw_failure(row, "SD RW Failed!");
    }
  }
  gr_flip();
  clock_sleep_ms(1000);
  if (fd >= 0) kdev_close(fd);
  set_case_result(CASE_SDCARD, result);
  return result;
}

int sdcard_pretest(void) {
  cmd_system(SD_PRETEST_MOUNT);
  int result = RESULT_FAIL;
  int fd = kdev_open(SD_BLOCK_DEVICE, O_RDWR | O_CLOEXEC);
  if (fd >= 0) {
    kdev_close(fd);
    result = RESULT_PASS;
  }
  set_case_result(CASE_SDCARD, result);
  return result;
}
