/*
 * Installs the fake sensors library under the device root and talks to the copy that the code
 * under test has loaded from there. The script file steers the module from its next device open,
 * while the other calls go to functions found by name in the loaded library. That library is
 * looked up but not loaded here, so tests share its globals with the code under test.
 */
#include "platform/host/testing/fake_sensors.h"

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/host/devpath.h"

namespace hosttest {

namespace {

std::string resolve(const char* device_path) {
  char out[PATH_MAX];
  // Throws instead of falling back to the unresolved path, which could put files outside the
  // device root.
  if (dev_path(out, sizeof(out), device_path) != 0) throw std::runtime_error("path too long");
  return out;
}

void make_parents(const std::string& path) {
  for (size_t i = 1; i < path.size(); i++) {
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  }
}

}  // namespace

const char* FakeSensors::library() { return FAKE_SENSORS_MODULE_LIBRARY; }
const char* FakeSensors::module_path() { return "/system/lib/hw/sensors.default.so"; }
const char* FakeSensors::script_path() { return "/system/lib/hw/fake_sensors.txt"; }

// The host path is fixed here, so loaded() keeps looking for this copy even if the device root
// changes later.
FakeSensors::FakeSensors() : host_path_(resolve(module_path())) {
  make_parents(host_path_);
  std::ifstream in(library(), std::ios::binary);
  std::ofstream out(host_path_, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  if (!in || !out) throw std::runtime_error("cannot install the fake sensors module");
}

void FakeSensors::script(const std::string& text) const {
  std::string path = resolve(script_path());
  make_parents(path);
  std::ofstream out(path, std::ios::trunc);
  // The stream closes on return, so the text is in the file before the caller can open the device.
  out << text;
}

void* FakeSensors::loaded() const {
  // RTLD_NOLOAD gives a handle only if the library is already in the process. It also adds a
  // reference, dropped below so that this check does not keep the library loaded. The returned
  // handle is therefore valid only while the code under test holds its own.
  void* handle = dlopen(host_path_.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);  // still loaded by the code under test
  return handle;
}

std::vector<std::string> FakeSensors::record() const {
  std::vector<std::string> lines;
  void* handle = loaded();
  if (handle == nullptr) return lines;
  auto get = reinterpret_cast<size_t (*)(char*, size_t)>(dlsym(handle, "fake_sensors_record"));
  if (get == nullptr) return lines;
  // The first call, with size 0, copies nothing and returns the length; the extra byte takes the
  // NUL. A record of "close\n" has length 6, so 7 bytes are allocated and cut back to 6.
  std::string text(get(nullptr, 0) + 1, '\0');
  get(&text[0], text.size());
  text.resize(text.size() - 1);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FakeSensors::record(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : record()) {
    // A plain text prefix: "activate 2" also matches "activate 21 1", so end it with a space to
    // select one handle.
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  }
  return out;
}

void FakeSensors::clear_record() const {
  void* handle = loaded();
  if (handle == nullptr) return;
  auto clear = reinterpret_cast<void (*)(void)>(dlsym(handle, "fake_sensors_clear_record"));
  if (clear != nullptr) clear();
}

void FakeSensors::push(int type, float v0, float v1, float v2) const {
  void* handle = loaded();
  // Throws where clear_record and release just return, since a lost event would leave a test
  // waiting for it.
  if (handle == nullptr) throw std::runtime_error("the fake sensors module is not loaded");
  auto push =
      reinterpret_cast<void (*)(int, float, float, float)>(dlsym(handle, "fake_sensors_push"));
  if (push != nullptr) push(type, v0, v1, v2);
}

void FakeSensors::release() const {
  void* handle = loaded();
  if (handle == nullptr) return;
  auto release = reinterpret_cast<void (*)(void)>(dlsym(handle, "fake_sensors_release"));
  if (release != nullptr) release();
}

int FakeSensors::waiting() {
  // Being static, it has no stored path and resolves the module under the current device root on
  // each call.
  void* handle = dlopen(resolve(module_path()).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return 0;
  dlclose(handle);  // still loaded by the code under test
  auto waiting = reinterpret_cast<int (*)(void)>(dlsym(handle, "fake_sensors_waiting"));
  return waiting != nullptr ? waiting() : 0;
}

int FakeSensors::pending() const {
  void* handle = loaded();
  if (handle == nullptr) return -1;
  auto count = reinterpret_cast<int (*)(void)>(dlsym(handle, "fake_sensors_pending"));
  // -1 keeps "not loaded" apart from 0, which means that every batch was delivered.
  return count != nullptr ? count() : -1;
}

}  // namespace hosttest
