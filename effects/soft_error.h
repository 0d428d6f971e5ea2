// Soft errors: failed internal checks are reported and the program goes on.
// A report goes to the JNI support library's soft error reporting and to
// glog. Stateless; any thread.
#pragma once

#include <string>

namespace nuvex {

// Formats the message and reports it with `severity` (1 to 3) and
// `category`. `file`, `function` and `line` name the reporting place and are
// not part of the report. An empty message or a formatting failure reports
// nothing.
void reportSoftErrorf(const char* file, const char* function, int line, int severity,
                      const char* category, const char* format, ...)
    __attribute__((format(printf, 6, 7)));

// Writes the glog line "[category] : message": severity 1 as WARNING, 2 as
// ERROR, 3 as FATAL (which ends the process), any other as INFO.
void logSoftError(int severity, const std::string& category, const std::string& message);

}  // namespace nuvex

// The assertion soft error of a failed check, with or without a message.
#define NUVEX_SOFT_ASSERT_FAILED()                                  \
  ::nuvex::reportSoftErrorf(__FILE__, __func__, __LINE__, 2, "app", \
                            "Assert triggered on line: %d, in file: %s", __LINE__, __FILE__)
#define NUVEX_SOFT_ASSERT_FAILED_MSG(message)                                               \
  ::nuvex::reportSoftErrorf(__FILE__, __func__, __LINE__, 2, "app",                         \
                            "Assert triggered on line: %d, in file: %s. Msg: %s", __LINE__, \
                            __FILE__, (message))
