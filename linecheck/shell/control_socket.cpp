// Waiting for the modem control service.
#include "shell/control_socket.h"

#include <cutils/sockets.h>
#include <errno.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/log.h"
#include "platform/host/clock.h"

int modem_control_fd = -1;

int modem_peer_allowed(uid_t uid) { return uid == 0 || uid == 1000 || uid == 1001; }

namespace {

// Connects, retrying every 10 ms. Returns the descriptor, or -1 when
// max_connects attempts failed.
int connect_control(const char* name, int max_connects, int* attempts) {
  LOGD("%s: try to connect socket %s...\n", "detect_modem_control", name);
  for (;;) {
    if (max_connects > 0 && *attempts >= max_connects) return -1;
    clock_sleep_ms(10);
    (*attempts)++;
    int fd = socket_local_client(name, ANDROID_SOCKET_NAMESPACE_ABSTRACT, SOCK_STREAM);
    LOGD("%s: connect socket %s control_fd=%d\n", "detect_modem_control", name, fd);
    if (fd < 0) continue;
    struct ucred cred;
    socklen_t len = sizeof(cred);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) {
      log_failure(errno, 1, "%s: peer of %s unknown.", "detect_modem_control", name);
      close(fd);
      continue;
    }
    if (!modem_peer_allowed(cred.uid)) {
      log_failure(EPERM, 2, "%s: peer of %s has uid %d, not accepted.", "detect_modem_control",
                  name, (int)cred.uid);
      close(fd);
      continue;
    }
    LOGD("%s: connect socket %s success\n", "detect_modem_control", name);
    return fd;
  }
}

}  // namespace

int detect_modem_control_on(const char* name, int max_connects) {
  int attempts = 0;
  for (;;) {
    int fd = connect_control(name, max_connects, &attempts);
    if (fd < 0) return -1;
    modem_control_fd = fd;
    // One byte more than a message so the text is always terminated.
    char buf[129];
    for (;;) {
      memset(buf, 0, sizeof(buf));
      LOGD("%s: Monioring modem state on socket %s...\n", "detect_modem_control", name);
      ssize_t n = read(fd, buf, sizeof(buf) - 1);
      LOGD("%s: read %d from fd %d\n", "detect_modem_control", (int)n, fd);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // error or peer closed: connect again
      buf[n] = '\0';
      LOGD("%s: read numRead=%d, buf=%s\n", "detect_modem_control", (int)n, buf);
      if (memmem(buf, (size_t)n, "Modem Alive", 11) != nullptr) {
        close(fd);
        modem_control_fd = -1;
        return 0;
      }
    }
    close(fd);
    modem_control_fd = -1;
  }
}

int detect_modem_control(void) { return detect_modem_control_on(MODEM_CONTROL_SOCKET, 0); }
