// The library's logging facade.
//
// Every native line of the library goes through the five level functions
// below. Each formats its message once (printf style, cut to its first 999
// bytes) and hands it, with the tag "CorvelPlatformKit", to every registered
// LoggerOutput in registration order.
//
// Any thread may log and change the outputs at any time. The registry lives
// for the whole process, so logging during exit is safe. An output that throws
// loses that one line; the other outputs still get it. A log call made by an
// output on the thread that is delivering a line is dropped rather than
// deadlocking.
//
// Outside text (URLs, server messages) is passed as an argument, never as the
// format.
#pragma once

#include <memory>
#include <string>

#include "engine_foundation_gen/logger_output.h"

namespace engine_foundation {

// The tag handed to every output with each line.
extern const char kLogTag[];

// The file name the file output writes in its directory.
extern const char kLogFileName[];

// Longest message, in bytes, that reaches an output.
constexpr size_t kMaxLogMessageBytes = 999;

void log_verbose(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends `output` to the registry. An empty pointer is ignored.
void add_output(std::shared_ptr<engine_foundation_gen::LoggerOutput> output);

// Appends a FileLoggerOutput writing kLogFileName in `directory`.
void add_file_output(const std::string& directory);

// Empties the list of outputs.
void remove_all_outputs();

// Releases every output. Afterwards log calls reach no output until outputs are
// added again; a log call running on another thread meanwhile completes first.
void destroy_registry();

}  // namespace engine_foundation
