// The app's service providers that an adapter test builds its adapter over:
// the foundation's providers on the shared fakes, and the feed's providers
// with fixed application variables; and a recorder of what the adapter
// delivers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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

// Keeps what a callback or listener received, one Delivery a call, for the
// test thread to wait on.
template <typename Delivery>
class Recorder {
 public:
  void add(Delivery d) {
    std::lock_guard<std::mutex> lock(mutex_);
    deliveries_.push_back(std::move(d));
    cv_.notify_all();
  }
  // Waits (at most 30 s) for delivery `n` (from 0).
  Delivery wait(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(30), [&] { return deliveries_.size() > n; });
    EXPECT_GT(deliveries_.size(), n) << "no delivery " << n;
    return deliveries_.size() > n ? deliveries_[n] : Delivery{};
  }
  size_t count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return deliveries_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Delivery> deliveries_;
};

}  // namespace adapter_services
