// feed::Logger: each level hands the message to the foundation's log.
#include "feed/logger.h"

#include "engine_foundation/log.h"

namespace feed {

void Logger::d(const std::string& message) { engine_foundation::log_debug("%s", message.c_str()); }
void Logger::e(const std::string& message) { engine_foundation::log_error("%s", message.c_str()); }
void Logger::i(const std::string& message) { engine_foundation::log_info("%s", message.c_str()); }
void Logger::v(const std::string& message) {
  engine_foundation::log_verbose("%s", message.c_str());
}
void Logger::w(const std::string& message) { engine_foundation::log_warn("%s", message.c_str()); }

}  // namespace feed
