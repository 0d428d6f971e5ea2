// Result files that cannot be read or written, and the notice the result
// screens show for them, for the shell tests on the 720x1280 memory screen.
#pragma once

#include <unistd.h>

#include <string>

#include "cases/tests/ui_script.h"
#include "platform/host/testing/fixture.h"

// A result file that opens but cannot be read: a directory in its place.
inline void make_unreadable(const hosttest::FixtureRoot& root, const char* path) {
  unlink(root.path(path).c_str());
  root.mkdirs(path);
}

// A result file whose saves fail: a directory where the new content would
// be written first (even root cannot replace it).
inline void make_unwritable(const hosttest::FixtureRoot& root, const char* path) {
  root.mkdirs(std::string(path) + ".tmp/x");
}

// Whether the frame shown has red ink in the notice row (pixels 1051 to
// 1119, under a full page of 14 rows and above the buttons).
inline bool notice_in_frame(const MemoryScreen& screen) {
  for (int y = 1051; y < 1120; y++) {
    for (int x = 0; x < MemoryScreen::kWidth; x++) {
      if (screen.pixel(x, y) == 0xFF0000) return true;
    }
  }
  return false;
}
