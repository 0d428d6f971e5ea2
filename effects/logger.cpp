// AndroidLogger and the level mapping.
#include "effects/logger.h"

#include <cstdarg>

#include "effects/soft_error.h"

namespace nuvex {

// Turns engine log levels into Android priorities and prints printf-style messages to the Android
// log. log() maps its level through convertLogLevel() on each call, so a level such as 5 raises a
// soft error and its message still goes out, at info priority.
android_LogPriority convertLogLevel(int level) {
  switch (level) {
    case platform::kError: return ANDROID_LOG_ERROR;
    case platform::kWarning: return ANDROID_LOG_WARN;
    case platform::kInfo: return ANDROID_LOG_INFO;
    case platform::kVerbose: return ANDROID_LOG_VERBOSE;
    default: NUVEX_SOFT_ASSERT_FAILED(); return ANDROID_LOG_INFO;
  }
}

namespace platform {

void AndroidLogger::log(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  __android_log_vprint(convertLogLevel(level), "nuvex-graphics-engine", format, args);
  va_end(args);
}

}  // namespace platform
}  // namespace nuvex
