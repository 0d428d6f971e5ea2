// feed::FeedApi and feed_gen::FeedApi::create_feed_api.
#include "feed/feed_api.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine_foundation/log.h"
#include "feed/ads_adapter.h"
#include "feed/feed_posts_adapter.h"
#include "feed/logger.h"
#include "platform_info/platform_info.h"

namespace feed {

// Sets up the feed library for the app and makes the objects the app works with. The constructor
// checks what the app supplies, starts from its UI thread handler and thread launcher, wraps its
// service provider together with the background loop, and then connects the log to a file and to
// the app's logger. Each getter makes a new object on every call; the adapters are handed the same
// wrapped service provider. The destructor takes the log outputs down again.
const char kFeedBackgroundLoopName[] = "feed_bg_event_loop";

namespace {

const std::shared_ptr<engine_foundation_gen::ServiceProvider>& required(
    const std::shared_ptr<engine_foundation_gen::ServiceProvider>& service_provider) {
  // Checked inside the first initialiser of the constructor, because its body would be too late:
  // the initialisers already call the service provider.
  if (!service_provider) throw std::invalid_argument("Feed API needs a service provider");
  return service_provider;
}

// The app's thread launcher; the loop cannot start its thread without one.
std::shared_ptr<engine_foundation_gen::ThreadLauncher> launcher_of(
    engine_foundation_gen::ServiceProvider& service_provider) {
  auto launcher = service_provider.get_backend_thread_launcher();
  // Thrown before the loop is constructed, so the app gets a clear error from create_feed_api and
  // no half-started thread.
  if (!launcher) throw std::invalid_argument("Feed API needs the app's thread launcher");
  return launcher;
}

}  // namespace

// The null check sits in the initialiser of ui_runner_, while background_loop_ dereferences
// service_provider without one. Since members are initialised in the order of their declaration,
// ui_runner_ has to stay declared before background_loop_, and that one before service_provider_,
// which receives the loop.
FeedApi::FeedApi(const std::shared_ptr<engine_foundation_gen::ServiceProvider>& service_provider,
                 std::shared_ptr<feed_gen::FeedServiceProvider> feed_service_provider,
                 const std::shared_ptr<engine_foundation_gen::EnvironmentVariableConfiguration>&
                     environment_configuration)
    : ui_runner_(std::make_shared<engine_foundation::EventLoopRef>(
          required(service_provider)->get_ui_thread_handler())),
      background_loop_(std::make_shared<engine_foundation::EventLoopCpp>(
          launcher_of(*service_provider), kFeedBackgroundLoopName)),
      service_provider_(
          std::make_shared<engine_foundation::ServiceProvider>(service_provider, background_loop_)),
      feed_service_provider_(std::move(feed_service_provider)) {
  // Every app call that can throw comes first: outputs registered before a
  // failure would outlive this half-built object (no destructor runs to
  // release them) and duplicate every later line.
  auto io_model = service_provider->get_io_model();
  if (!io_model) throw std::invalid_argument("Feed API needs the app's IoModel");
  // Path and logger are fetched into locals here, ahead of the registrations that use them, so
  // that an exception from either call leaves no output behind.
  const std::string cache_path = io_model->get_application_cache_path();
  auto app_output = service_provider->get_logger();
  engine_foundation::PlatformInfo::set_environment_configuration(environment_configuration);

  // Registering cannot fail on the app's side: the file output only opens
  // its file when it writes.
  engine_foundation::add_file_output(cache_path);
  // The debug line that follows is written after both outputs are in place, so both can receive
  // it.
  engine_foundation::add_output(std::move(app_output));
  engine_foundation::log_debug("Creating Feed API");
}

FeedApi::~FeedApi() { engine_foundation::destroy_registry(); }

std::shared_ptr<feed_gen::FeedPostsAdapter> FeedApi::get_feed_posts_adapter(
    const std::shared_ptr<feed_gen::FeedPostsInitialDataListener>& listener) {
  return std::make_shared<FeedPostsAdapter>(service_provider_, feed_service_provider_, listener);
}

std::shared_ptr<feed_gen::AdsAdapter> FeedApi::get_ads_adapter() {
  // Each ads adapter starts its own background loop, but their like stores have the same file path
  // as long as the app reports the same directory, and so share one record map.
  return std::make_shared<AdsAdapter>(service_provider_, feed_service_provider_);
}

std::shared_ptr<engine_foundation_gen::Logger> FeedApi::get_logger() {
  return std::make_shared<Logger>();
}

std::shared_ptr<feed_gen::FeedUrlProvider> FeedApi::get_feed_url_provider() {
  return std::make_shared<feed_gen::FeedUrlProvider>();
}

std::shared_ptr<engine_foundation_gen::DeploymentVariables> FeedApi::get_deployment_variables() {
  return std::make_shared<engine_foundation_gen::DeploymentVariables>();
}

}  // namespace feed

namespace feed_gen {

std::shared_ptr<FeedApi> FeedApi::create_feed_api(
    const std::shared_ptr<engine_foundation_gen::ServiceProvider>& service_provider,
    const std::shared_ptr<FeedServiceProvider>& feed_service_provider,
    const std::shared_ptr<engine_foundation_gen::EnvironmentVariableConfiguration>&
        environment_configuration) {
  // An exception from the constructor passes through to the app, which then gets no object at all.
  return std::make_shared<feed::FeedApi>(service_provider, feed_service_provider,
                                         environment_configuration);
}

}  // namespace feed_gen
