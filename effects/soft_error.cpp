// Soft error reporting through qzjni and glog.
#include "effects/soft_error.h"

#include <glog/logging.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "qzjni/qzjni.h"

namespace nuvex {

// Formats a soft error and sends it to qzjni first, then to glog. That order matters: severity 3
// ends the process inside logSoftError(), so the qzjni report has to come before it. Messages are
// built on the stack, and the heap serves just the long ones.
void reportSoftErrorf(const char*, const char*, int, int severity, const char* category,
                      const char* format, ...) {
  char stackBuffer[512];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so a second pass over the arguments needs its own copy.
  va_copy(again, args);
  int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
  va_end(args);

  const char* message = stackBuffer;
  char* heapBuffer = nullptr;
  // vsnprintf returns the full length without the terminator: 511 characters fit the 512 bytes,
  // while 512 need a heap buffer of 513.
  if (length >= static_cast<int>(sizeof stackBuffer)) {
    heapBuffer = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (heapBuffer) {
      length = std::vsnprintf(heapBuffer, static_cast<size_t>(length) + 1, format, again);
      message = heapBuffer;
    } else {
      // With no heap buffer the message is dropped, not reported cut short.
      length = -1;
    }
  }
  va_end(again);

  if (length > 0) {
    qzjni::reportSoftError(severity, category, message, std::exception_ptr(), 1000);
    logSoftError(severity, category, message);
  }
  std::free(heapBuffer);
}

void logSoftError(int severity, const std::string& category, const std::string& message) {
  const std::string line = "[" + category + "] : " + message;
  switch (severity) {
    case 1: google::LogMessage(__FILE__, __LINE__, google::GLOG_WARNING).stream() << line; break;
    case 2: google::LogMessage(__FILE__, __LINE__, google::GLOG_ERROR).stream() << line; break;
    case 3: google::LogMessageFatal(__FILE__, __LINE__).stream() << line; break;
    default: google::LogMessage(__FILE__, __LINE__, google::GLOG_INFO).stream() << line; break;
  }
}

}  // namespace nuvex
