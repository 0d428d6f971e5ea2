// The process-wide registry of log outputs and the five level functions.
#include "engine_foundation/log.h"

#include <cstdarg>
#include <cstdio>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "engine_foundation/file_logger_output.h"

namespace engine_foundation {

const char kLogTag[] = "CorvelPlatformKit";
const char kLogFileName[] = "CorvelSDKLog.txt";

namespace {

using engine_foundation_gen::LoggerOutput;
using Output = std::shared_ptr<LoggerOutput>;
using Operation = void (LoggerOutput::*)(const std::string&, const std::string&);

struct LogOutputRegistry {
  std::mutex mutex;
  std::vector<Output> outputs;
};

// Created on first use and never destroyed: loop threads may still log while
// the process runs its static destructors.
LogOutputRegistry& registry() {
  static LogOutputRegistry* instance = new LogOutputRegistry;
  return *instance;
}

// Set while this thread delivers a line, so that an output which logs again
// (directly or through the app) drops that line instead of relocking.
thread_local bool t_delivering = false;

void deliver(Operation op, const char* format, va_list args) {
  if (t_delivering) {
    return;
  }
  char buffer[kMaxLogMessageBytes + 1];
  int n = vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) {
    return;
  }
  size_t length =
      static_cast<size_t>(n) < kMaxLogMessageBytes ? static_cast<size_t>(n) : kMaxLogMessageBytes;
  const std::string message(buffer, length);
  const std::string tag(kLogTag);

  LogOutputRegistry& r = registry();
  t_delivering = true;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const Output& output : r.outputs) {
      try {
        ((*output).*op)(tag, message);
      } catch (...) {
        // This output loses the line; the others still get it.
      }
    }
  }
  t_delivering = false;
}

}  // namespace

#define ENGINE_FOUNDATION_LOG_LEVEL(function, operation) \
  void function(const char* format, ...) {               \
    va_list args;                                        \
    va_start(args, format);                              \
    deliver(&LoggerOutput::operation, format, args);     \
    va_end(args);                                        \
  }

ENGINE_FOUNDATION_LOG_LEVEL(log_verbose, v)
ENGINE_FOUNDATION_LOG_LEVEL(log_debug, d)
ENGINE_FOUNDATION_LOG_LEVEL(log_info, i)
ENGINE_FOUNDATION_LOG_LEVEL(log_warn, w)
ENGINE_FOUNDATION_LOG_LEVEL(log_error, e)

#undef ENGINE_FOUNDATION_LOG_LEVEL

void add_output(std::shared_ptr<LoggerOutput> output) {
  if (!output) {
    return;
  }
  LogOutputRegistry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.outputs.push_back(std::move(output));
}

void add_file_output(const std::string& directory) {
  add_output(std::make_shared<FileLoggerOutput>(directory, kLogFileName));
}

namespace {

// Takes the outputs out under the mutex and releases them after it is
// unlocked, so that an output's destructor may itself log or block.
void release_outputs() {
  std::vector<Output> released;
  {
    LogOutputRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    released.swap(r.outputs);
  }
  bool was_delivering = t_delivering;
  t_delivering = true;
  released.clear();
  t_delivering = was_delivering;
}

}  // namespace

void remove_all_outputs() { release_outputs(); }

void destroy_registry() { release_outputs(); }

}  // namespace engine_foundation
