/*
 * Writes log lines to a file, each as level, tag and message joined by " - ". The path is fixed at
 * construction, while the file is opened and closed for each line, so no descriptor is kept
 * between calls. Failures are silent: the line, or the rest of it, is lost.
 */
#include "engine_foundation/file_logger_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace engine_foundation {

namespace {

// An empty directory gives an empty path, which turns the output off instead of writing to the
// file system root. Both "/data" and "/data/" with "a.txt" give "/data/a.txt".
std::string join_path(const std::string& directory, const std::string& file_name) {
  if (directory.empty()) {
    return std::string();
  }
  if (directory.back() == '/') {
    return directory + file_name;
  }
  return directory + "/" + file_name;
}

}  // namespace

FileLoggerOutput::FileLoggerOutput(std::string directory, std::string file_name)
    : directory_(std::move(directory)),
      file_name_(std::move(file_name)),
      path_(join_path(directory_, file_name_)) {}

FileLoggerOutput::~FileLoggerOutput() = default;

void FileLoggerOutput::d(const std::string& tag, const std::string& message) {
  append("DEBUG", tag, message);
}
void FileLoggerOutput::e(const std::string& tag, const std::string& message) {
  append("ERROR", tag, message);
}
void FileLoggerOutput::i(const std::string& tag, const std::string& message) {
  append("INFO", tag, message);
}
void FileLoggerOutput::v(const std::string& tag, const std::string& message) {
  append("VERBOSE", tag, message);
}
void FileLoggerOutput::w(const std::string& tag, const std::string& message) {
  append("WARN", tag, message);
}

void FileLoggerOutput::append(const char* level, const std::string& tag,
                              const std::string& message) {
  if (path_.empty()) {
    return;
  }
  std::string line;
  // 16 covers the fixed parts: at most 7 for "VERBOSE", 6 for the two separators and 1 for the
  // newline, 14 in all.
  line.reserve(tag.size() + message.size() + 16);
  line.append(level).append(" - ").append(tag).append(" - ").append(message).push_back('\n');

  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    return;
  }
  // One write per line keeps concurrent lines whole in an O_APPEND file.
  const char* data = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    // A short write continues from the first unwritten byte.
    data += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
}

}  // namespace engine_foundation
