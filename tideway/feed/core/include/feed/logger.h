// feed::Logger is the logger the feed API hands to the app: each level
// writes the app's message as one line of the library's log, at debug,
// error, info, verbose or warning level.
//
// No state; any thread may call it. The message is written as it is: it is
// never read as a format, so a percent sign passes unchanged.
#pragma once

#include <string>

#include "engine_foundation_gen/logger.h"

namespace feed {

class Logger final : public engine_foundation_gen::Logger {
 public:
  void d(const std::string& message) override;
  void e(const std::string& message) override;
  void i(const std::string& message) override;
  void v(const std::string& message) override;
  void w(const std::string& message) override;
};

}  // namespace feed
