// IoModel tells where the app lets the library keep files.
//
// Implemented by the app. Callable from any thread attached to the VM.
#pragma once

#include <string>

namespace engine_foundation_gen {

class IoModel {
 public:
  virtual ~IoModel() {}

  // The app's cache directory (files the system may delete).
  virtual std::string get_application_cache_path() = 0;

  // The app's permanent files directory.
  virtual std::string get_application_permanent_path() = 0;
};

}  // namespace engine_foundation_gen
