// Reading and replacing the feed's record files.
#include "feed/record_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace feed {

namespace {

std::atomic<void (*)(const std::string&)> g_write_observer{nullptr};

bool write_all(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

int lock_exclusive(int fd) {
  int rc;
  do rc = ::flock(fd, LOCK_EX);
  while (rc != 0 && errno == EINTR);
  return rc;
}

// True while `fd` is still the file named `name`: a writer in another
// process may have renamed it away, or removed it, while we waited for its
// lock.
bool still_named(int fd, const std::string& name) {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd, &open_file) == 0 && ::lstat(name.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// Opens the temporary file `name` (making it when missing) and takes its
// lock; -1 on failure. O_NOFOLLOW: a link found under the name is never
// written through, but removed.
int open_locked_temporary(const std::string& name) {
  for (;;) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ELOOP && ::unlink(name.c_str()) == 0) continue;
    if (fd < 0) return -1;
    if (lock_exclusive(fd) != 0) {
      ::close(fd);
      return -1;
    }
    if (still_named(fd, name)) return fd;
    ::close(fd);
  }
}

// Removes the temporary file `name` left by a killed write. One that a
// write in another process is filling is waited for, and is then gone.
void remove_leftover(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Not there; or something other than our file stands under the name.
    if (errno == ELOOP) ::unlink(name.c_str());
    return;
  }
  if (lock_exclusive(fd) == 0 && still_named(fd, name)) ::unlink(name.c_str());
  ::close(fd);
}

}  // namespace

std::string file_in_directory(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string temporary_record_file(const std::string& path) { return path + ".tmp"; }

bool read_record_file(const std::string& path, std::string& content) {
  content.clear();
  remove_leftover(temporary_record_file(path));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) content.reserve(static_cast<size_t>(st.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      content.clear();
      return false;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool replace_record_file(const std::string& path, const std::string& content) {
  if (auto observer = g_write_observer.load()) observer(path);
  const std::string temporary = temporary_record_file(path);
  const int fd = open_locked_temporary(temporary);
  if (fd < 0) return false;
  // A reused leftover may hold a longer text.
  bool ok = ::fchmod(fd, 0600) == 0 && ::ftruncate(fd, 0) == 0 && write_all(fd, content) &&
            ::fsync(fd) == 0;
  // Renamed while the lock is held, so that a waiting writer finds the name
  // gone and makes a new file.
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  // The write errors of a file already renamed were reported by fsync.
  ::close(fd);
  return ok;
}

void set_record_file_write_observer_for_testing(void (*observer)(const std::string& path)) {
  g_write_observer = observer;
}

}  // namespace feed
