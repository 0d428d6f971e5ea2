/*
 * Hands out the app's services. The credentials provider is fetched from the app once, at
 * construction, and wrapped; the other getters ask the app again on each call and keep nothing.
 */
#include "engine_foundation/service_provider.h"

#include <utility>

namespace engine_foundation {

// `provider` must not be null, as it is dereferenced here. The call goes through provider_ because
// the parameter has been moved from by then, which relies on provider_ being declared before
// credentials_.
ServiceProvider::ServiceProvider(std::shared_ptr<engine_foundation_gen::ServiceProvider> provider,
                                 std::shared_ptr<SingleThreadTaskRunner> runner)
    : provider_(std::move(provider)),
      credentials_(std::make_shared<CredentialsProvider>(provider_->get_credentials_provider(),
                                                         std::move(runner))) {}

ServiceProvider::~ServiceProvider() = default;

std::shared_ptr<engine_foundation_gen::Http> ServiceProvider::get_http() {
  return provider_->get_http();
}

std::shared_ptr<engine_foundation_gen::ThreadLauncher>
ServiceProvider::get_backend_thread_launcher() {
  return provider_->get_backend_thread_launcher();
}

std::shared_ptr<engine_foundation_gen::EventLoop> ServiceProvider::get_ui_thread_handler() {
  return provider_->get_ui_thread_handler();
}

std::shared_ptr<engine_foundation_gen::IoModel> ServiceProvider::get_io_model() {
  return provider_->get_io_model();
}

std::shared_ptr<engine_foundation_gen::LoggerOutput> ServiceProvider::get_logger() {
  return provider_->get_logger();
}

}  // namespace engine_foundation
