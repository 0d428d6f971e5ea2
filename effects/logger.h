// Logging of the effect libraries: the Logger interface lent to the tracking
// pipeline and its Android implementation. Stateless; any thread.
#pragma once

#include <android/log.h>

namespace nuvex {
namespace platform {

// From most to least severe.
enum LogLevel { kError = 1, kWarning = 2, kInfo = 3, kVerbose = 4 };

class Logger {
 public:
  virtual void log(int level, const char* format, ...) __attribute__((format(printf, 3, 4))) = 0;
  virtual ~Logger() = default;
};

// Writes to the Android log under the tag "nuvex-graphics-engine".
class AndroidLogger : public Logger {
 public:
  void log(int level, const char* format, ...) override __attribute__((format(printf, 3, 4)));
};

}  // namespace platform

// The Android priority of `level`. A level outside 1 to 4 is reported as an
// assertion soft error and logged at info priority.
android_LogPriority convertLogLevel(int level);

}  // namespace nuvex
