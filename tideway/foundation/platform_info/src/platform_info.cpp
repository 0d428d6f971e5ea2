// The process-wide platform information.
#include "platform_info/platform_info.h"

#include <mutex>

namespace engine_foundation {
namespace {

struct Record {
  std::mutex mutex;
  std::string locale_name;
  std::shared_ptr<engine_foundation_gen::DeviceInfoProvider> device_info_provider;
};

// Never destroyed: the stored provider is usually the app's Java object,
// and releasing it during the process's static destruction would need class
// infos that may already be gone.
Record& record() {
  static Record* r = new Record;
  return *r;
}

}  // namespace

void PlatformInfo::set_environment_configuration(
    const std::shared_ptr<engine_foundation_gen::EnvironmentVariableConfiguration>& configuration) {
  if (!configuration) return;
  Record& r = record();
  // The calls into the app run outside the mutex; only the stores are
  // guarded. The provider is released, if it was the last owner, after the
  // mutex too.
  auto provider = configuration->get_device_info_provider();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    r.device_info_provider.swap(provider);
  }
  std::string locale = configuration->get_locale_name();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.locale_name.swap(locale);
}

std::string PlatformInfo::get_locale_name() {
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.locale_name;
}

std::shared_ptr<engine_foundation_gen::DeviceInfoProvider>
PlatformInfo::get_device_info_provider() {
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.device_info_provider;
}

}  // namespace engine_foundation
