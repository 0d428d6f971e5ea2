// A temporary device root for one test: a directory that stands for the
// phone's file system, installed as the device root for the fixture's life.
#pragma once

#include <string>

namespace hosttest {

class FixtureRoot {
 public:
  FixtureRoot();   // makes the directory and sets it as the device root
  ~FixtureRoot();  // restores the previous root and removes the tree
  FixtureRoot(const FixtureRoot&) = delete;
  FixtureRoot& operator=(const FixtureRoot&) = delete;

  const std::string& root() const { return root_; }
  // Host path of a device path ("/dev/input" -> "<root>/dev/input").
  std::string path(const std::string& device_path) const;
  // Creates the directory and its parents.
  void mkdirs(const std::string& device_path) const;
  // Writes a file (parents created).
  void write(const std::string& device_path, const std::string& content) const;
  // Contents of a file, or "" when it cannot be read.
  std::string read(const std::string& device_path) const;
  bool exists(const std::string& device_path) const;
  // Removes the tree now and keeps the device root set: for a process that
  // ends with threads still using the root (the destructor would point them
  // back at the host's own paths).
  void remove_tree() const;

 private:
  std::string root_;
  std::string previous_;
};

}  // namespace hosttest
