// The fake sensors module (fake_sensors_module.c) behind a device root: puts
// the library into the root's module directory as "sensors.default.so",
// writes its script and reads back the record of its calls.
#pragma once

#include <string>
#include <vector>

namespace hosttest {

class FakeSensors {
 public:
  // Copies the library under the current device root.
  FakeSensors();
  FakeSensors(const FakeSensors&) = delete;
  FakeSensors& operator=(const FakeSensors&) = delete;

  // Host path of the built library.
  static const char* library();
  // Device path of the installed library and of its script.
  static const char* module_path();
  static const char* script_path();

  // Replaces the script; read at the next open of the poll device.
  void script(const std::string& text) const;
  // The calls recorded so far ("activate 2 1", ...), once the HAL was loaded.
  std::vector<std::string> record() const;
  // The recorded calls that start with prefix.
  std::vector<std::string> record(const std::string& prefix) const;
  void clear_record() const;
  // Adds a one-event batch, due at once (the module must be loaded).
  void push(int type, float v0, float v1, float v2) const;
  // Ends every poll waiting in a "pollblock" or "pollhang" entry, for good.
  void release() const;
  // Polls waiting now, in such an entry or idle under "idle block", that
  // nothing has woken yet (0 before the module was loaded under the current
  // device root). A poll woken by a switch-off, a push or the release stops
  // counting at once, before its thread runs again.
  static int waiting();
  // Batches the HAL has not delivered yet; -1 when the module is not loaded.
  int pending() const;
  // Whether the code under test has loaded the module.
  bool is_loaded() const { return loaded() != nullptr; }

 private:
  void* loaded() const;  // the library as loaded through the root, or NULL
  std::string host_path_;
};

}  // namespace hosttest
