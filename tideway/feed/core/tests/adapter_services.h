// The app's service providers that an adapter test builds its adapter over:
// the foundation's providers on the shared fakes, and the feed's providers
// with fixed application variables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine_foundation_gen/service_provider.h"
#include "fakes.h"
#include "feed_gen/application_variables_provider.h"
#include "feed_gen/feed_service_provider.h"

namespace adapter_services {

namespace gen = engine_foundation_gen;

// The app's services: HTTP, the UI loop, credentials and the IO model come
// from the fakes; no reachability, logger or scheduler.
class AppServices final : public gen::ServiceProvider {
 public:
  explicit AppServices(std::shared_ptr<fakes::ThreadLauncher> launcher = nullptr,
                       std::shared_ptr<gen::IoModel> io_model = nullptr)
      : launcher(std::move(launcher)), io_model(std::move(io_model)) {}
  std::shared_ptr<gen::Http> get_http() override { return http; }
  std::shared_ptr<gen::Reachability> get_reachability() override { return nullptr; }
  std::shared_ptr<gen::ThreadLauncher> get_backend_thread_launcher() override { return launcher; }
  std::shared_ptr<gen::EventLoop> get_ui_thread_handler() override { return ui; }
  std::shared_ptr<gen::IoModel> get_io_model() override { return io_model; }
  std::shared_ptr<gen::LoggerOutput> get_logger() override { return nullptr; }
  std::shared_ptr<gen::Scheduler> get_scheduler() override { return nullptr; }
  std::shared_ptr<gen::CredentialsProvider> get_credentials_provider() override {
    return credentials;
  }

  // Joins the loop threads last, once everything that holds a loop is gone.
  std::shared_ptr<fakes::ThreadLauncher> launcher;
  std::shared_ptr<fakes::ThreadedEventLoop> ui = std::make_shared<fakes::ThreadedEventLoop>();
  std::shared_ptr<fakes::SharedHttp> http = std::make_shared<fakes::SharedHttp>();
  std::shared_ptr<fakes::CredentialsProvider> credentials =
      std::make_shared<fakes::CredentialsProvider>();
  std::shared_ptr<gen::IoModel> io_model;
};

class Variables final : public feed_gen::ApplicationVariablesProvider {
 public:
  explicit Variables(std::string user_agent) : user_agent_(std::move(user_agent)) {}
  int64_t get_app_id() override { return 42; }
  std::string get_app_secret() override { return "s3cr3t"; }
  std::string get_user_agent() override { return user_agent_; }
  std::string get_language_locale() override { return "en_US"; }
  std::string get_country_code() override { return "US"; }
  std::string get_client_version() override { return "1.2.3"; }

 private:
  std::string user_agent_;
};

// The feed's services; counts the calls for the application variables.
class FeedServices final : public feed_gen::FeedServiceProvider {
 public:
  explicit FeedServices(std::string user_agent = "Mozilla/5.0 (Linux)")
      : variables(std::make_shared<Variables>(std::move(user_agent))) {}
  std::shared_ptr<feed_gen::ApplicationVariablesProvider> get_application_variables_provider()
      override {
    ++calls;
    return variables;
  }
  std::shared_ptr<feed_gen::ApplicationVariablesProvider> variables;
  int calls = 0;
};

}  // namespace adapter_services
