// ServiceProvider hands out the app's platform services.
//
// Implemented by the app; one of the two root objects handed to the feed
// API. Each getter gives an empty pointer when the app has no such service.
// Callable from any thread attached to the VM.
#pragma once

#include <memory>

#include "engine_foundation_gen/credentials_provider.h"
#include "engine_foundation_gen/event_loop.h"
#include "engine_foundation_gen/http.h"
#include "engine_foundation_gen/io_model.h"
#include "engine_foundation_gen/logger_output.h"
#include "engine_foundation_gen/reachability.h"
#include "engine_foundation_gen/scheduler.h"
#include "engine_foundation_gen/thread_launcher.h"

namespace engine_foundation_gen {

class ServiceProvider {
 public:
  virtual ~ServiceProvider() {}

  virtual std::shared_ptr<Http> get_http() = 0;
  virtual std::shared_ptr<Reachability> get_reachability() = 0;
  virtual std::shared_ptr<ThreadLauncher> get_backend_thread_launcher() = 0;
  virtual std::shared_ptr<EventLoop> get_ui_thread_handler() = 0;
  virtual std::shared_ptr<IoModel> get_io_model() = 0;
  virtual std::shared_ptr<LoggerOutput> get_logger() = 0;
  virtual std::shared_ptr<Scheduler> get_scheduler() = 0;
  virtual std::shared_ptr<CredentialsProvider> get_credentials_provider() = 0;
};

}  // namespace engine_foundation_gen
