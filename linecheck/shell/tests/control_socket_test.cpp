// Waiting for the modem control service against a test server on an
// abstract socket of its own name.
#include "shell/control_socket.h"

#include <gtest/gtest.h>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/testing/log_capture.h"

namespace {

std::string unique_name(const char* what) {
  return std::string("lc_test_") + what + "_" + std::to_string(getpid());
}

int listen_abstract(const std::string& name) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  memcpy(addr.sun_path + 1, name.data(), name.size());
  socklen_t len = (socklen_t)(offsetof(struct sockaddr_un, sun_path) + 1 + name.size());
  if (fd < 0 || bind(fd, (struct sockaddr*)&addr, len) != 0 || listen(fd, 4) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

// Serves one scripted session per connection: each entry is what that
// connection sends before the server closes it ("" closes at once).
struct control_server {
  std::vector<std::string> sessions;
  std::atomic<int> accepted{0};
  std::thread thread;

  void start(int listen_fd) {
    thread = std::thread([this, listen_fd] {
      for (const std::string& s : sessions) {
        int c = accept(listen_fd, nullptr, nullptr);
        if (c < 0) break;
        accepted++;
        // One write per message. What was written stays readable after the
        // close, so the client reads the message and then the end.
        if (!s.empty()) (void)!send(c, s.data(), s.size(), MSG_NOSIGNAL);
        close(c);
      }
      close(listen_fd);
    });
  }
};

TEST(ControlSocket, PeersOtherThanRootSystemOrRadioAreRefused) {
  struct {
    uid_t uid;
    int allowed;
  } cases[] = {{0, 1}, {1000, 1}, {1001, 1}, {1002, 0}, {2000, 0}, {10057, 0}};
  for (const auto& c : cases) EXPECT_EQ(modem_peer_allowed(c.uid), c.allowed) << c.uid;
}

TEST(ControlSocket, WaitsThroughClosedPeersUntilTheModemIsAlive) {
  const std::string name = unique_name("alive");
  hosttest::LogCapture log;
  std::atomic<int> result{-100};
  // The client starts first and keeps retrying until the service listens.
  std::thread client([&] { result = detect_modem_control_on(name.c_str(), 500); });
  // Listen only once the client has been refused at least once.
  EXPECT_TRUE(log.wait_for("control_fd=-1")) << "retried before the service listened";
  control_server server;
  server.sessions = {"", "Modem Booting", std::string(128, 'x'), "Modem Alive"};
  int fd = listen_abstract(name);
  ASSERT_GE(fd, 0);
  server.start(fd);
  client.join();
  server.thread.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(server.accepted.load(), 4) << "reconnected after every close";
  EXPECT_TRUE(log.contains("read numRead=13, buf=Modem Booting"));
  // A full 128-byte message is logged as exactly its bytes.
  EXPECT_TRUE(log.contains("read numRead=128, buf=" + std::string(128, 'x') + "\n"));
  EXPECT_EQ(modem_control_fd, -1);
}

TEST(ControlSocket, GivesUpOnlyWhenTheAttemptsRunOut) {
  hosttest::LogCapture log;
  EXPECT_EQ(detect_modem_control_on(unique_name("absent").c_str(), 3), -1);
  EXPECT_EQ(log.count("connect socket"), 3 + 1) << log.dump();  // 3 attempts + "try to connect"
}

TEST(ControlSocket, RefusesAServiceRunByAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to serve as another uid";
  const std::string name = unique_name("peer");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    // The peer's credentials are those it had when it called listen().
    if (setgid(2000) != 0 || setuid(2000) != 0) _exit(1);
    int lfd = listen_abstract(name);
    if (lfd < 0) _exit(1);
    (void)!write(fds[1], "r", 1);
    for (int i = 0; i < 3; i++) {
      int c = accept(lfd, nullptr, nullptr);
      if (c < 0) break;
      (void)!send(c, "Modem Alive", 11, MSG_NOSIGNAL);
      close(c);
    }
    _exit(0);
  }
  close(fds[1]);
  char ready;
  ASSERT_EQ(read(fds[0], &ready, 1), 1);
  close(fds[0]);
  hosttest::LogCapture log;
  EXPECT_EQ(detect_modem_control_on(name.c_str(), 3), -1);
  EXPECT_EQ(log.count("has uid 2000, not accepted"), 3) << log.dump();
  EXPECT_FALSE(log.contains("numRead"));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace
