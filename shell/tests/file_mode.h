// Permission bits of a file in a fixture root, for tests that check modes.
#ifndef LINECHECK_SHELL_TESTS_FILE_MODE_H
#define LINECHECK_SHELL_TESTS_FILE_MODE_H

#include <sys/stat.h>

#include <string>

#include "platform/host/testing/fixture.h"

// The mode bits of `device_path` (not following a link), or 0 when absent.
inline mode_t file_mode(const hosttest::FixtureRoot &root, const std::string &device_path) {
  struct stat st;
  return lstat(root.path(device_path).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

#endif
