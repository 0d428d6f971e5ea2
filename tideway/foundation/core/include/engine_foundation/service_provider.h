// ServiceProvider wraps the app's service provider for the feed's adapters and
// owns the one CredentialsProvider that they share. The getters forward to the
// app; errors of the app are thrown to the caller.
#pragma once

#include <memory>

#include "engine_foundation/credentials_provider.h"
#include "engine_foundation/single_thread_task_runner.h"
#include "engine_foundation_gen/service_provider.h"

namespace engine_foundation {

class ServiceProvider {
 public:
  // Creates the CredentialsProvider from the app's credentials provider;
  // `runner` delivers its authentication results.
  ServiceProvider(std::shared_ptr<engine_foundation_gen::ServiceProvider> provider,
                  std::shared_ptr<SingleThreadTaskRunner> runner);
  ~ServiceProvider();

  std::shared_ptr<engine_foundation_gen::Http> get_http();
  std::shared_ptr<engine_foundation_gen::ThreadLauncher> get_backend_thread_launcher();
  std::shared_ptr<engine_foundation_gen::EventLoop> get_ui_thread_handler();
  std::shared_ptr<engine_foundation_gen::IoModel> get_io_model();
  std::shared_ptr<engine_foundation_gen::LoggerOutput> get_logger();

  // The owned native provider (not the app's).
  std::shared_ptr<CredentialsProvider> get_credentials_provider() const { return credentials_; }

 private:
  std::shared_ptr<engine_foundation_gen::ServiceProvider> provider_;
  std::shared_ptr<CredentialsProvider> credentials_;
};

}  // namespace engine_foundation
