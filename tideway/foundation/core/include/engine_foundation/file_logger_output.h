// A LoggerOutput that appends one line per message to a file.
//
// Each line is "LEVEL - tag - message" and a line feed, written by one open,
// one append and one close, so lines from different threads never mix within
// a line and each line is on disk once its call returns. No lock is held.
// A file that cannot be opened drops the line silently; an empty directory
// disables the output (nothing is written relative to the file system root).
#pragma once

#include <string>

#include "engine_foundation_gen/logger_output.h"

namespace engine_foundation {

class FileLoggerOutput : public engine_foundation_gen::LoggerOutput {
 public:
  // Writes `file_name` in `directory`; a trailing "/" on `directory` is
  // optional.
  FileLoggerOutput(std::string directory, std::string file_name);
  ~FileLoggerOutput() override;

  void d(const std::string& tag, const std::string& message) override;
  void e(const std::string& tag, const std::string& message) override;
  void i(const std::string& tag, const std::string& message) override;
  void v(const std::string& tag, const std::string& message) override;
  void w(const std::string& tag, const std::string& message) override;

  // The path lines are appended to; empty when the output is disabled.
  const std::string& path() const { return path_; }

 private:
  void append(const char* level, const std::string& tag, const std::string& message);

  std::string directory_;
  std::string file_name_;
  std::string path_;
};

}  // namespace engine_foundation
