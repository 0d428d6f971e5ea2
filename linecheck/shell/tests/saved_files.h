// The result files a run saved, in order, from write_bin's log lines.
#pragma once

#include <string>
#include <vector>

#include "platform/host/testing/log_capture.h"

inline std::vector<std::string> saved_files(const hosttest::LogCapture& log) {
  std::vector<std::string> files;
  for (const auto& line : log.lines()) {
    if (line.message.compare(0, 11, "write_bin: ") == 0) {
      files.push_back(line.message.substr(11, line.message.find(' ', 11) - 11));
    }
  }
  return files;
}
