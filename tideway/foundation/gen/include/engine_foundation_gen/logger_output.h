// LoggerOutput is one destination of the library's log lines.
//
// Implemented by the app (its log) and natively by the file logger. The
// letters are the log levels: debug, error, info, verbose, warning.
#pragma once

#include <string>

namespace engine_foundation_gen {

class LoggerOutput {
 public:
  virtual ~LoggerOutput() {}

  virtual void d(const std::string& tag, const std::string& message) = 0;
  virtual void e(const std::string& tag, const std::string& message) = 0;
  virtual void i(const std::string& tag, const std::string& message) = 0;
  virtual void v(const std::string& tag, const std::string& message) = 0;
  virtual void w(const std::string& tag, const std::string& message) = 0;
};

}  // namespace engine_foundation_gen
