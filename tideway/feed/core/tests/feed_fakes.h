// Fakes of the app's objects that a feed API is built from, over the
// foundation's fakes: each can be told to throw from one of its calls.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_foundation_gen/device_info_provider.h"
#include "engine_foundation_gen/environment_variable_configuration.h"
#include "engine_foundation_gen/io_model.h"
#include "engine_foundation_gen/service_provider.h"
#include "fakes.h"
#include "feed_gen/feed_service_provider.h"
#include "testsupport/temp_dir.h"

namespace feed_fakes {

namespace gen = engine_foundation_gen;

// What a fake is told to fail.
enum class Fail {
  nothing,
  get_io_model,
  get_application_cache_path,
  get_logger,
  get_device_info_provider,
  get_locale_name,
};

// Both paths are the same directory, so whatever is stored under either one ends up side by side.
// The failure flag affects the cache path alone; the permanent path is returned whatever it says.
class IoModel final : public gen::IoModel {
 public:
  IoModel(std::string cache, Fail fail) : cache_(std::move(cache)), fail_(fail) {}
  std::string get_application_cache_path() override {
    if (fail_ == Fail::get_application_cache_path) throw std::runtime_error("no cache path");
    return cache_;
  }
  std::string get_application_permanent_path() override { return cache_; }

 private:
  std::string cache_;
  Fail fail_;
};

class ServiceProvider final : public gen::ServiceProvider {
 public:
  // The flag is handed on to the IoModel as well, so one value picks a failure in either object.
  // With Fail::get_application_cache_path, for example, get_io_model() succeeds and the path call
  // on its result throws. Values that neither object checks, such as get_locale_name, change
  // nothing here.
  ServiceProvider(const std::string& cache, Fail fail = Fail::nothing)
      : fail(fail), io_model(std::make_shared<IoModel>(cache, fail)) {}

  std::shared_ptr<gen::Http> get_http() override { return http; }
  // Code built over this provider gets null here and from get_scheduler(), so a test that needs
  // either must use another provider.
  std::shared_ptr<gen::Reachability> get_reachability() override { return nullptr; }
  std::shared_ptr<gen::ThreadLauncher> get_backend_thread_launcher() override { return launcher; }
  std::shared_ptr<gen::EventLoop> get_ui_thread_handler() override { return ui; }
  std::shared_ptr<gen::IoModel> get_io_model() override {
    if (fail == Fail::get_io_model) throw std::runtime_error("no io model");
    return io_model;
  }
  std::shared_ptr<gen::LoggerOutput> get_logger() override {
    if (fail == Fail::get_logger) throw std::runtime_error("no logger");
    return app_output;
  }
  std::shared_ptr<gen::Scheduler> get_scheduler() override { return nullptr; }
  std::shared_ptr<gen::CredentialsProvider> get_credentials_provider() override {
    return credentials;
  }

  // Public, so a test can switch the failure after construction. The IoModel holds its own copy: a
  // later change reaches get_io_model() and get_logger() but not the cache path call.
  Fail fail;
  // Held by the interface type so that a test can put in another model; the members below keep
  // their fake types so that tests can reach the fakes' own controls.
  std::shared_ptr<gen::IoModel> io_model;
  std::shared_ptr<fakes::ThreadLauncher> launcher = std::make_shared<fakes::ThreadLauncher>();
  std::shared_ptr<fakes::EventLoop> ui = std::make_shared<fakes::EventLoop>();
  std::shared_ptr<fakes::LogCapture> app_output = std::make_shared<fakes::LogCapture>();
  std::shared_ptr<fakes::Http> http = std::make_shared<fakes::Http>();
  std::shared_ptr<fakes::CredentialsProvider> credentials =
      std::make_shared<fakes::CredentialsProvider>();
};

class DeviceInfoProvider final : public gen::DeviceInfoProvider {
 public:
  int32_t get_screen_width_pixels() override { return 1080; }
  int32_t get_screen_height_pixels() override { return 1920; }
};

class EnvironmentConfiguration final : public gen::EnvironmentVariableConfiguration {
 public:
  // Acts on get_locale_name and get_device_info_provider; with other values both calls succeed.
  EnvironmentConfiguration(std::string locale, Fail fail = Fail::nothing)
      : locale_(std::move(locale)), fail_(fail) {}
  gen::platform_type get_platform() override { return gen::platform_type::ANDROID_PLATFORM; }
  std::string get_locale_name() override {
    if (fail_ == Fail::get_locale_name) throw std::runtime_error("no locale");
    return locale_;
  }
  std::shared_ptr<gen::DeviceInfoProvider> get_device_info_provider() override {
    if (fail_ == Fail::get_device_info_provider) throw std::runtime_error("no device info");
    return device;
  }
  std::shared_ptr<DeviceInfoProvider> device = std::make_shared<DeviceInfoProvider>();

 private:
  std::string locale_;
  Fail fail_;
};

// Stands for an app that supplies no variables: the getter returns null instead of throwing.
class FeedServiceProvider final : public feed_gen::FeedServiceProvider {
 public:
  std::shared_ptr<feed_gen::ApplicationVariablesProvider> get_application_variables_provider()
      override {
    return nullptr;
  }
};

// A fresh directory under the test's temporary directory.
inline std::string make_temp_dir() {
  return testsupport::make_temp_dir(::testing::TempDir() + "feed_XXXXXX");
}

// The names in a directory but "." and "..", sorted; none when it cannot
// be opened.
inline std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  // A failed opendir leaves the list empty, so the result alone does not tell a missing directory
  // from an empty one.
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      // Copied because the next readdir may overwrite the entry that e points to.
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  // readdir gives no fixed order; sorting lets tests compare with a literal list.
  std::sort(names.begin(), names.end());
  return names;
}

// The whole file, or "" when it does not exist.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  // When the open failed nothing is inserted and the text stays "", which is also what an empty
  // file gives. A test that must tell the two apart has to check that the file exists.
  text << in.rdbuf();
  return text.str();
}

// Runs `body` with the process's file-size limit at `bytes`, so that a write
// beyond it stops part-way as on a full disk (SIGXFSZ ignored meanwhile).
template <class F>
void with_file_size_limit(rlim_t bytes, F&& body) {
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
  // code under test can handle, so this has to come before the limit is lowered.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // The hard limit stays as it was: an unprivileged process may lower that but not raise it again,
  // and the old limit could then not be restored.
  small.rlim_cur = bytes;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit holds for the whole process, so files written by other threads while body runs are
  // cut short too.
  body();
  // The limit goes back before the signal handler does, so the small limit is not in force while
  // SIGXFSZ could end the process.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);
}

}  // namespace feed_fakes
