#include "feed/feed_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_foundation/log.h"
#include "engine_foundation_gen/deployment_variables.h"
#include "feed/ads_adapter.h"
#include "feed/feed_posts_adapter.h"
#include "feed/logger.h"
#include "feed/service_hosts.h"
#include "feed_fakes.h"
#include "feed_gen/feed_url_provider.h"
#include "platform_info/platform_info.h"

namespace feed {
namespace {

using feed_fakes::Fail;

class FeedApiTest : public ::testing::Test {
 protected:
  void SetUp() override { engine_foundation::destroy_registry(); }
  void TearDown() override {
    engine_foundation::destroy_registry();
    engine_foundation_gen::DeploymentVariables::set_is_production(true);
  }

  std::shared_ptr<feed_gen::FeedApi> create(
      const std::shared_ptr<feed_fakes::ServiceProvider>& app,
      std::shared_ptr<engine_foundation_gen::EnvironmentVariableConfiguration> configuration =
          nullptr) {
    return feed_gen::FeedApi::create_feed_api(
        app, std::make_shared<feed_fakes::FeedServiceProvider>(), configuration);
  }
  std::string log_file() const { return read_file_of(dir); }
  static std::string read_file_of(const std::string& directory) {
    return feed_fakes::read_file(directory + "/" + engine_foundation::kLogFileName);
  }

  const std::string dir = feed_fakes::make_temp_dir();
  std::shared_ptr<feed_fakes::ServiceProvider> app =
      std::make_shared<feed_fakes::ServiceProvider>(dir);
};

TEST_F(FeedApiTest, StartsTheBackgroundLoopAndLogsItsCreationToFileAndApp) {
  auto api = create(app);
  EXPECT_EQ(app->launcher->names, std::vector<std::string>{"feed_bg_event_loop"});
  EXPECT_EQ(log_file(), "DEBUG - CorvelPlatformKit - Creating Feed API\n");
  EXPECT_EQ(app->app_output->lines(),
            std::vector<std::string>{"d CorvelPlatformKit Creating Feed API"});
  api.reset();
  EXPECT_TRUE(app->launcher->ended.wait()) << "the loop thread must end with the feed API";
}

TEST_F(FeedApiTest, EveryGetterMakesANewObject) {
  auto api = create(app);
  auto l1 = api->get_logger(), l2 = api->get_logger();
  auto u1 = api->get_feed_url_provider(), u2 = api->get_feed_url_provider();
  auto d1 = api->get_deployment_variables(), d2 = api->get_deployment_variables();
  ASSERT_TRUE(l1 && l2 && u1 && u2 && d1 && d2);
  EXPECT_NE(l1, l2);
  EXPECT_NE(u1, u2);
  EXPECT_NE(d1, d2);
  EXPECT_TRUE(std::dynamic_pointer_cast<feed::Logger>(l1));
  auto a1 = api->get_feed_posts_adapter(nullptr), a2 = api->get_feed_posts_adapter(nullptr);
  ASSERT_TRUE(a1 && a2);
  EXPECT_NE(a1, a2);
  EXPECT_TRUE(std::dynamic_pointer_cast<feed::FeedPostsAdapter>(a1));
  auto ads1 = api->get_ads_adapter(), ads2 = api->get_ads_adapter();
  ASSERT_TRUE(ads1 && ads2);
  EXPECT_NE(ads1, ads2);
  EXPECT_TRUE(std::dynamic_pointer_cast<feed::AdsAdapter>(ads1));
  EXPECT_EQ(
      app->launcher->names,
      (std::vector<std::string>{"feed_bg_event_loop", "feed_posts_adapter_bg_event_loop",
                                "feed_posts_adapter_bg_event_loop", "ads_items_service_bg_thread",
                                "ads_items_service_bg_thread"}));
}

TEST_F(FeedApiTest, TwoFeedApisDoubleEveryLineAndDestroyingEitherSilencesAllUntilANewOne) {
  auto first = create(app);
  auto second = create(app);
  auto logger = first->get_logger();
  app->app_output->clear();
  logger->d("both");
  EXPECT_EQ(app->app_output->messages(), (std::vector<std::string>{"both", "both"}));

  first.reset();
  logger->d("nobody");  // the logger outlives the feed API and still works
  engine_foundation::log_error("nobody either");
  EXPECT_EQ(app->app_output->messages(), (std::vector<std::string>{"both", "both"}));

  auto third = create(app);
  logger->i("again");
  const std::string line = "DEBUG - CorvelPlatformKit - Creating Feed API\n";
  const std::string both = "DEBUG - CorvelPlatformKit - both\n";
  EXPECT_EQ(log_file(),
            line + line + line + both + both + line + "INFO - CorvelPlatformKit - again\n");
  EXPECT_EQ(app->app_output->messages(),
            (std::vector<std::string>{"both", "both", "Creating Feed API", "again"}));
}

TEST_F(FeedApiTest, EnvironmentConfigurationIsStoredAndAnEmptyOneKeepsWhatWasThere) {
  auto configuration = std::make_shared<feed_fakes::EnvironmentConfiguration>("de_DE");
  auto first = create(app, configuration);
  EXPECT_EQ(engine_foundation::PlatformInfo::get_locale_name(), "de_DE");
  EXPECT_EQ(engine_foundation::PlatformInfo::get_device_info_provider(), configuration->device);

  auto second = create(app, nullptr);
  EXPECT_EQ(engine_foundation::PlatformInfo::get_locale_name(), "de_DE");
  EXPECT_EQ(engine_foundation::PlatformInfo::get_device_info_provider(), configuration->device);
  EXPECT_NE(second->get_logger(), nullptr);
}

TEST_F(FeedApiTest, LoggerWritesEachLevelWithPercentSignsUnchanged) {
  auto api = create(app);
  app->app_output->clear();
  auto logger = api->get_logger();
  const std::string message = "100% of %s and %d%n";
  logger->d(message);
  logger->e(message);
  logger->i(message);
  logger->v(message);
  logger->w(message);
  std::vector<std::string> expected;
  for (const char* op : {"d", "e", "i", "v", "w"})
    expected.push_back(std::string(op) + " CorvelPlatformKit " + message);
  EXPECT_EQ(app->app_output->lines(), expected);
  EXPECT_NE(log_file().find("ERROR - CorvelPlatformKit - " + message + "\n"), std::string::npos);
}

TEST_F(FeedApiTest, AboutAdsAddressIsThePlainHttpHelpPageWhateverTheFlag) {
  const std::string expected = std::string("http://") + help_site_host() + "/ads";
  for (bool production : {true, false, true}) {
    engine_foundation_gen::DeploymentVariables::set_is_production(production);
    EXPECT_EQ(feed_gen::FeedUrlProvider::get_about_corvel_ads_url(), expected);
  }
}

TEST_F(FeedApiTest, ServiceBasesFollowTheFlagOnTheConfiguredHosts) {
  // The build's settings, as the test is compiled with them.
  struct Case {
    FeedService service;
    bool production;
    const char* host;
    const char* path;
  };
  const Case cases[] = {
      {FeedService::feed_posts, true, TIDEWAY_FEED_SERVICE_HOST_PRODUCTION, "/pgws/"},
      {FeedService::feed_posts, false, TIDEWAY_FEED_SERVICE_HOST_INTEGRATION, "/pgws/"},
      {FeedService::ads, true, TIDEWAY_ADS_SERVICE_HOST_PRODUCTION, "/v1/ads/"},
      {FeedService::ads, false, TIDEWAY_ADS_SERVICE_HOST_INTEGRATION, "/v1/ads/"},
  };
  for (const Case& c : cases) {
    engine_foundation_gen::DeploymentVariables::set_is_production(c.production);
    EXPECT_STREQ(feed_service_host(c.service, c.production), c.host);
    EXPECT_EQ(feed_service_base_url(c.service), std::string("https://") + c.host + c.path);
  }
  EXPECT_STREQ(help_site_host(), TIDEWAY_HELP_SITE_HOST);
}

TEST_F(FeedApiTest, EmptyServiceProviderLauncherOrIoModelIsAnInvalidArgument) {
  EXPECT_THROW(create(nullptr), std::invalid_argument);
  auto no_launcher = std::make_shared<feed_fakes::ServiceProvider>(dir);
  no_launcher->launcher = nullptr;
  EXPECT_THROW(create(no_launcher), std::invalid_argument);
  app->io_model = nullptr;
  EXPECT_THROW(create(app), std::invalid_argument);
  EXPECT_TRUE(app->launcher->ended.wait());
  engine_foundation::log_error("nothing registered");
  EXPECT_EQ(log_file(), "");
}

// An app object that throws during construction: the error leaves
// create_feed_api, the loop thread ends and no output stays registered (a
// later feed API's lines are not doubled into a stale output).
TEST_F(FeedApiTest, AnAppCallThrowingInConstructionLeavesNoOutputAndEndsTheLoop) {
  struct Case {
    Fail fail;
    const char* what;
  };
  const Case cases[] = {
      {Fail::get_io_model, "no io model"},  {Fail::get_application_cache_path, "no cache path"},
      {Fail::get_logger, "no logger"},      {Fail::get_device_info_provider, "no device info"},
      {Fail::get_locale_name, "no locale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string failing_dir = feed_fakes::make_temp_dir();
    auto failing = std::make_shared<feed_fakes::ServiceProvider>(failing_dir, c.fail);
    auto configuration = std::make_shared<feed_fakes::EnvironmentConfiguration>("fr_FR", c.fail);
    try {
      create(failing, configuration);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.what);
    }
    EXPECT_TRUE(failing->launcher->ended.wait());
    engine_foundation::log_error("after the failure");
    EXPECT_TRUE(failing->app_output->lines().empty());
    EXPECT_EQ(read_file_of(failing_dir), "");

    auto api = create(app);
    app->app_output->clear();
    engine_foundation::log_debug("once");
    EXPECT_EQ(app->app_output->messages(), std::vector<std::string>{"once"});
    api.reset();
  }
}

}  // namespace
}  // namespace feed
