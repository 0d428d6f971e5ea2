// A temporary device root for shell and case tests: created empty, set as
// the device-path root, removed with everything in it at the end.
#ifndef LINECHECK_SHELL_TESTS_FIXTURE_ROOT_H
#define LINECHECK_SHELL_TESTS_FIXTURE_ROOT_H

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/host/devpath.h"

class FixtureRoot {
 public:
  FixtureRoot() {
    char tmpl[] = "/tmp/lc-shell-XXXXXX";
    root_ = mkdtemp(tmpl);
    dev_set_root(root_.c_str());
  }
  ~FixtureRoot() {
    dev_set_root(nullptr);
    std::string cmd = "rm -rf '" + root_ + "'";
    if (system(cmd.c_str()) != 0) {
    }
  }
  // Host path of a device path.
  std::string path(const std::string &device_path) const { return root_ + device_path; }

  void mkdirs(const std::string &device_dir) const {
    std::string p = root_;
    size_t pos = 0;
    while (pos != std::string::npos) {
      pos = device_dir.find('/', pos + 1);
      p = root_ + device_dir.substr(0, pos);
      mkdir(p.c_str(), 0755);
    }
  }
  // Writes a file (creating its directories).
  void write(const std::string &device_path, const std::string &content) const {
    mkdirs(device_path.substr(0, device_path.rfind('/')));
    std::ofstream(path(device_path), std::ios::binary) << content;
  }
  std::string read(const std::string &device_path) const {
    std::ifstream in(path(device_path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string &device_path) const {
    struct stat st;
    return lstat(path(device_path).c_str(), &st) == 0;
  }
  mode_t mode(const std::string &device_path) const {
    struct stat st;
    return lstat(path(device_path).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }

 private:
  std::string root_;
};

#endif
