// Temporary folders for tests, fuzz targets and benchmarks of every
// component.
#pragma once

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <stdexcept>
#include <string>

namespace testsupport {

// Makes a new folder from `pattern`, a path that ends in "XXXXXX", and
// returns its path. Throws std::runtime_error naming the pattern and the
// reason when mkdtemp fails (a missing or unwritable parent, say a TMPDIR
// that does not exist).
inline std::string make_temp_dir(const std::string& pattern) {
  std::string path = pattern;
  if (mkdtemp(&path[0]) == nullptr) {
    const int err = errno;
    throw std::runtime_error("mkdtemp " + pattern + ": " + strerror(err));
  }
  return path;
}

}  // namespace testsupport
