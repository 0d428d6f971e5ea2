/*
 * Checks how CredentialsProvider wraps the app's provider and how ServiceProvider hands it out.
 * The fake app provider stores each authentication callback, the test answers it by hand, and a
 * ManualRunner holds the resulting closures until run_all. Listeners and completions append
 * strings to one shared list, so a single comparison verifies order, count and content. The
 * ServiceProvider tests use an app object with call counters to tell forwarding from caching.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine_foundation/credentials_provider.h"
#include "engine_foundation/service_provider.h"
#include "fakes.h"

namespace engine_foundation {
namespace {

namespace gen = engine_foundation_gen;
using gen::credentials_request_status;
using Map = std::unordered_map<std::string, std::string>;

// Lets the tests write a status as the same number that shows up in the recorded events.
credentials_request_status status(int value) {
  return static_cast<credentials_request_status>(value);
}

struct Outcome {
  Credentials credentials;
  int status = -1;
};

// Gives each test a fresh provider over a fake app and a manual runner. The provider is built from
// the two members declared above it, so their declaration order matters.
class CredentialsProviderTest : public ::testing::Test {
 protected:
  std::shared_ptr<fakes::CredentialsProvider> app = std::make_shared<fakes::CredentialsProvider>();
  std::shared_ptr<fakes::ManualRunner> runner = std::make_shared<fakes::ManualRunner>();
  std::shared_ptr<CredentialsProvider> provider =
      std::make_shared<CredentialsProvider>(app, runner);
  std::vector<std::string> events;

  // Produces entries of the form name:status:size, such as "done:0:1" for status 0 with one
  // credential, or "done:1:absent" when there is no map. An empty map gives size 0, which keeps it
  // distinct from an absent one.
  CredentialsProvider::Completion record(const std::string& name) {
    return [this, name](const Credentials& c, credentials_request_status s) {
      events.push_back(name + ":" + std::to_string(static_cast<int>(s)) +
                       (c ? ":" + std::to_string(c->size()) : ":absent"));
    };
  }
  void add_recording_listener(const std::string& key) {
    provider->add_listener(key, [this, key] { events.push_back("listener " + key); });
  }
};

TEST_F(CredentialsProviderTest, ReadsStoredCredentialsUnchanged) {
  // Absent, empty and filled are three different answers, and the provider must not fold the first
  // two together. The value "a b" shows that nothing is encoded at this level.
  const Credentials cases[] = {gen::nullopt, Map{}, Map{{"token", "a b"}, {"id", "7"}}};
  for (const Credentials& stored : cases) {
    app->stored = stored;
    EXPECT_EQ(provider->get_credentials_if_exist(), stored);
  }
  // One app read per call: the provider does not cache, so a change of the stored value is seen at
  // once.
  EXPECT_EQ(app->reads, 3);
}

TEST_F(CredentialsProviderTest, SuccessRunsListenersInKeyOrderThenTheClosureOnTheRunner) {
  // Added as b then a, but expected as a then b, so the order comes from the keys and not from
  // registration.
  add_recording_listener("b");
  add_recording_listener("a");
  // The reason reaches the app as the same number, 2, as the recorded reasons confirm below.
  provider->authenticate_and_fetch_credentials(static_cast<gen::authentication_request_reason>(2),
                                               record("done"));
  ASSERT_EQ(app->callbacks.size(), 1u);
  EXPECT_EQ(app->reasons, std::vector<int>{2});
  app->callbacks[0]->on_fetching_credentials(Map{{"token", "t"}}, status(0));
  EXPECT_TRUE(events.empty()) << "must run on the runner, not the app's thread";
  runner->run_all();
  EXPECT_EQ(events, (std::vector<std::string>{"listener a", "listener b", "done:0:1"}));
}

TEST_F(CredentialsProviderTest, FailureCallsTheClosureWithItsStatusAndNoListener) {
  add_recording_listener("a");
  // Each status must arrive unchanged, with no mapping to a common failure value. Listener "a" is
  // registered but must not appear in the events.
  for (int failure : {1, 2, 5}) {
    provider->authenticate_and_fetch_credentials(gen::authentication_request_reason::SILENT,
                                                 record("done"));
    app->callbacks.back()->on_fetching_credentials(gen::nullopt, status(failure));
  }
  runner->run_all();
  EXPECT_EQ(events, (std::vector<std::string>{"done:1:absent", "done:2:absent", "done:5:absent"}));
}

TEST_F(CredentialsProviderTest, BackToBackAuthenticationsEachCallTheirOwnClosureOnceInReportOrder) {
  provider->authenticate_and_fetch_credentials(gen::authentication_request_reason::SILENT,
                                               record("first"));
  provider->authenticate_and_fetch_credentials(gen::authentication_request_reason::SILENT,
                                               record("second"));
  ASSERT_EQ(app->callbacks.size(), 2u);
  // The second request is answered first. The results must follow the order of the answers, and
  // each must carry the name of its own closure.
  app->callbacks[1]->on_fetching_credentials(Map{}, status(0));
  app->callbacks[0]->on_fetching_credentials(Map{}, status(1));
  app->callbacks[0]->on_fetching_credentials(Map{}, status(0));  // a second report is dropped
  runner->run_all();
  EXPECT_EQ(events, (std::vector<std::string>{"second:0:0", "first:1:0"}));
}

TEST_F(CredentialsProviderTest, ListenerKeysAreUniqueAndListenersMayChangeTheSet) {
  add_recording_listener("k");
  // Adding under an existing key keeps the first listener: "replacement" never appears in the
  // expected events.
  provider->add_listener("k", [this] { events.push_back("replacement"); });
  // Removing an unknown key must be harmless.
  provider->remove_listener("missing");
  add_recording_listener("gone");
  provider->remove_listener("gone");
  // This listener changes the set while the listeners are being run. Its key sorts before "k", so
  // the expected "listener k" shows that the rest of the round survives the insertion and the
  // removal.
  provider->add_listener("adder", [this] {
    provider->add_listener("added later", [] {});
    provider->remove_listener("adder");
  });
  provider->authenticate_and_fetch_credentials(gen::authentication_request_reason::SILENT,
                                               record("done"));
  app->callbacks[0]->on_fetching_credentials(Map{}, status(0));
  runner->run_all();
  EXPECT_EQ(events, (std::vector<std::string>{"listener k", "done:0:0"}));
}

TEST_F(CredentialsProviderTest, AnswerAfterTheProviderIsGoneStillReachesTheCaller) {
  add_recording_listener("a");
  provider->authenticate_and_fetch_credentials(gen::authentication_request_reason::SILENT,
                                               record("done"));
  // The app still holds its callback after the provider has been destroyed. The completion must
  // run all the same, while listener "a", registered with the provider, must not.
  provider.reset();
  app->callbacks[0]->on_fetching_credentials(Map{{"k", "v"}}, status(0));
  runner->run_all();
  EXPECT_EQ(events, std::vector<std::string>{"done:0:1"});
}

// A call that throws must leave its completion silent, whether the app reported before the
// exception or does so later, because the caller already learned of the failure from the
// exception.
TEST_F(CredentialsProviderTest, AppErrorsReachTheCallerAndTheFailedRequestNeverReports) {
  app->fail_read = true;
  EXPECT_THROW(provider->get_credentials_if_exist(), std::runtime_error);

  add_recording_listener("a");
  app->fail_authenticate = true;
  // The app reports before failing the call, and once more after it.
  app->on_authenticate = [](const std::shared_ptr<gen::CredentialsCallback>& callback) {
    callback->on_fetching_credentials(Map{{"k", "v"}}, status(0));
  };
  EXPECT_THROW(provider->authenticate_and_fetch_credentials(
                   gen::authentication_request_reason::SILENT, record("reported first")),
               std::runtime_error);
  // Without the hook, the second call throws with no report made; its stored callback is then
  // answered late.
  app->on_authenticate = nullptr;
  EXPECT_THROW(provider->authenticate_and_fetch_credentials(
                   gen::authentication_request_reason::SILENT, record("reported after")),
               std::runtime_error);
  app->callbacks.back()->on_fetching_credentials(Map{{"k", "v"}}, status(0));
  runner->run_all();
  // The streamed events.front() is evaluated only if the expectation fails, so it never touches an
  // empty vector.
  EXPECT_TRUE(events.empty()) << events.front();
}

// The app's service provider, handing out fixed services.
class AppServiceProvider final : public gen::ServiceProvider {
 public:
  std::shared_ptr<gen::Http> get_http() override { return http; }
  std::shared_ptr<gen::Reachability> get_reachability() override { return nullptr; }
  std::shared_ptr<gen::ThreadLauncher> get_backend_thread_launcher() override { return launcher; }
  std::shared_ptr<gen::EventLoop> get_ui_thread_handler() override { return ui; }
  // Returns null but counts the call, so a test can tell a forwarded call from one answered
  // without asking the app.
  std::shared_ptr<gen::IoModel> get_io_model() override {
    ++io_model_calls;
    return nullptr;
  }
  std::shared_ptr<gen::LoggerOutput> get_logger() override { return logger; }
  std::shared_ptr<gen::Scheduler> get_scheduler() override { return nullptr; }
  std::shared_ptr<gen::CredentialsProvider> get_credentials_provider() override {
    ++credentials_calls;
    return credentials;
  }

  std::shared_ptr<fakes::Http> http = std::make_shared<fakes::Http>();
  std::shared_ptr<fakes::ThreadLauncher> launcher = std::make_shared<fakes::ThreadLauncher>();
  std::shared_ptr<fakes::EventLoop> ui = std::make_shared<fakes::EventLoop>();
  std::shared_ptr<fakes::LogCapture> logger = std::make_shared<fakes::LogCapture>();
  // A test may set this to null to play an app that offers no credentials.
  std::shared_ptr<fakes::CredentialsProvider> credentials =
      std::make_shared<fakes::CredentialsProvider>();
  int io_model_calls = 0;
  int credentials_calls = 0;
};

TEST(ServiceProvider, ForwardsTheAppsServicesAndOwnsOneCredentialsProvider) {
  auto app = std::make_shared<AppServiceProvider>();
  app->credentials->stored = Map{{"token", "t"}};
  auto runner = std::make_shared<fakes::ManualRunner>();
  ServiceProvider services(app, runner);

  EXPECT_EQ(services.get_http(), app->http);
  EXPECT_EQ(services.get_backend_thread_launcher(), app->launcher);
  EXPECT_EQ(services.get_ui_thread_handler(), app->ui);
  EXPECT_EQ(services.get_logger(), app->logger);
  EXPECT_EQ(services.get_io_model(), nullptr);
  // The null result alone would prove little; the counter shows that the app was really asked.
  EXPECT_EQ(app->io_model_calls, 1);

  auto credentials = services.get_credentials_provider();
  ASSERT_NE(credentials, nullptr);
  // Both calls must return the same object, with the app asked only once. Separate wrappers would
  // each have their own listeners.
  EXPECT_EQ(credentials, services.get_credentials_provider());
  EXPECT_EQ(app->credentials_calls, 1);
  EXPECT_EQ(credentials->get_credentials_if_exist(), Credentials(Map{{"token", "t"}}));
}

TEST(ServiceProvider, NoAppCredentialsProviderMeansNoCredentials) {
  auto app = std::make_shared<AppServiceProvider>();
  app->credentials = nullptr;
  auto runner = std::make_shared<fakes::ManualRunner>();
  ServiceProvider services(app, runner);
  // The returned wrapper is usable even though the app supplied null, so callers need no null
  // check of their own for this case.
  auto credentials = services.get_credentials_provider();
  EXPECT_FALSE(credentials->get_credentials_if_exist());

  std::vector<std::string> events;
  credentials->add_listener("l", [&] { events.push_back("listener"); });
  // With no app provider, authentication completes with status 0 and an absent map, and the
  // listener is not run. Status 0 therefore does not promise that credentials are present.
  credentials->authenticate_and_fetch_credentials(
      gen::authentication_request_reason::SILENT,
      [&](const Credentials& c, credentials_request_status s) {
        events.push_back(std::string(c ? "present" : "absent") + ":" +
                         std::to_string(static_cast<int>(s)));
      });
  // Even with no app to wait for, the completion goes through the runner and not directly from the
  // call.
  EXPECT_TRUE(events.empty());
  runner->run_all();
  EXPECT_EQ(events, std::vector<std::string>{"absent:0"});
}

}  // namespace
}  // namespace engine_foundation
