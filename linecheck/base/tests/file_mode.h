// File helpers for tests: the permission bits of a file in a fixture root,
// and a file-size limit that makes writes fall short.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <string>

#include "platform/host/testing/fixture.h"

// The mode bits of `device_path` (not following a link), or 0 when absent.
inline mode_t file_mode(const hosttest::FixtureRoot& root, const std::string& device_path) {
  struct stat st;
  return lstat(root.path(device_path).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Runs `body` with writes limited to `bytes` per file, so a write past the
// limit falls short as on a full partition (SIGXFSZ ignored meanwhile).
template <typename F>
void with_file_size_limit(rlim_t bytes, F body) {
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = bytes;
  void (*prev)(int) = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  body();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, prev);
}
