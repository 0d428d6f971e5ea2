// Logger lets the app write lines into the library's log.
//
// Implemented natively (the feed's logger) and handed to Java; the app may
// call it from any thread. The letters are the log levels: debug, error,
// info, verbose, warning.
#pragma once

#include <string>

namespace engine_foundation_gen {

class Logger {
 public:
  virtual ~Logger() {}

  virtual void d(const std::string& message) = 0;
  virtual void e(const std::string& message) = 0;
  virtual void i(const std::string& message) = 0;
  virtual void v(const std::string& message) = 0;
  virtual void w(const std::string& message) = 0;
};

}  // namespace engine_foundation_gen
