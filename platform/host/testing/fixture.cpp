/*
 * Makes a throwaway directory the device root and puts the earlier root back at the end. The
 * helpers turn a device path into a host path through path() and work on the real files there. The
 * destructor resets the root before it deletes the tree, so that new lookups no longer lead into a
 * directory that is going away.
 */
#include "platform/host/testing/fixture.h"

#include <errno.h>
#include <ftw.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/host/devpath.h"
#include "testsupport/temp_dir.h"

namespace hosttest {

FixtureRoot::FixtureRoot() : previous_(dev_root()) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lcroot.XXXXXX";
  const std::string made = testsupport::make_temp_dir(pattern);
  char real[PATH_MAX];
  root_ = realpath(made.c_str(), real) ? real : made;
  dev_set_root(root_.c_str());
}

static int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
  remove(path);
  // 0 keeps nftw walking even when an entry could not be removed.
  return 0;
}

FixtureRoot::~FixtureRoot() {
  dev_set_root(previous_.c_str());
  remove_tree();
}

void FixtureRoot::remove_tree() const {
  // FTW_DEPTH visits contents before their directory, since remove() deletes only empty ones;
  // FTW_PHYS removes symbolic links themselves instead of following them out of the tree.
  nftw(root_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string FixtureRoot::path(const std::string& device_path) const {
  return root_ + (device_path.empty() || device_path[0] != '/' ? "/" : "") + device_path;
}

void FixtureRoot::mkdirs(const std::string& device_path) const {
  std::string p = path(device_path);
  // Starts past the root, which already exists: with root "/t" and path "/a/b" it makes "/t/a" at
  // i = 4 and "/t/a/b" at i = 6.
  for (size_t i = root_.size() + 1; i <= p.size(); i++) {
    if (i == p.size() || p[i] == '/') {
      std::string part = p.substr(0, i);
      if (mkdir(part.c_str(), 0755) < 0 && errno != EEXIST) {
        throw std::runtime_error("mkdir " + part + " failed");
      }
    }
  }
}

void FixtureRoot::write(const std::string& device_path, const std::string& content) const {
  size_t slash = device_path.rfind('/');
  if (slash != std::string::npos && slash > 0) mkdirs(device_path.substr(0, slash));
  std::ofstream out(path(device_path), std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("write " + device_path + " failed");
}

std::string FixtureRoot::read(const std::string& device_path) const {
  std::ifstream in(path(device_path), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool FixtureRoot::exists(const std::string& device_path) const {
  struct stat st;
  // lstat does not follow links, so a dangling link counts as present.
  return lstat(path(device_path).c_str(), &st) == 0;
}

}  // namespace hosttest
