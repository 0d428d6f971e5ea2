// The audio test control pipe's writer.
#include "cases/audio_pipe.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include "base/log.h"
#include "platform/host/kernel.h"

namespace {

// The pipe lies in a directory others can write to: follow no link and
// write only into a FIFO.
int open_pipe(const char* path) {
  int fd = kdev_open(path, O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
    LOGE("%s: %s is not a pipe\n", "SendAudioTestCmd", path);
    kdev_close(fd);
    return -1;
  }
  return fd;
}

// Waits until the pipe has room: 1, or 0 when the reader made none in time.
int wait_for_room(int fd) {
  struct pollfd p = {fd, POLLOUT, 0};
  int ready;
  do {
    ready = kdev_poll(&p, 1, AUDIO_PIPE_STALL_MS);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 ? 1 : 0;
}

}  // namespace

int SendAudioTestCmd(const unsigned char* cmd, int length) {
  const char* fn = __func__;
  if (cmd == nullptr) return -1;
  int fd = open_pipe(AUDIO_PIPE);
  if (fd < 0) fd = open_pipe(AUDIO_PIPE_FALLBACK);
  if (fd < 0) return -1;

  int written = 0;
  int ret = 0;
  while (written < length) {
    ret = (int)kdev_write(fd, cmd + written, (size_t)(length - written));
    if (ret > 0) {
      written += ret;
      continue;
    }
    if (ret < 0 && (errno == EAGAIN || errno == EINTR)) {
      LOGD("%s: pipe_write_warning ret is %d\n", fn, ret);
      if (errno == EINTR || wait_for_room(fd)) continue;
      errno = ETIMEDOUT;
    }
    log_failure(errno, __LINE__, "%s: pipe write error ,bytes read is %d", fn, written);
    break;
  }
  kdev_close(fd);
  return written > 0 ? written : ret;
}
