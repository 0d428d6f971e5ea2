// The feed bindings inside a JVM: libtideway (its test build) is loaded with
// System.load from the app's class loader; the feed API is created from Java
// fakes of the app's services and used through its CppProxy.
#include <gtest/gtest.h>
#include <jvmtest.h>
#include <stdlib.h>

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "engine_foundation/log.h"
#include "feed/feed_post_items_collection.h"
#include "feed/service_hosts.h"
#include "feed_gen/feed_api.h"
#include "jnikit/class_registry.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"
#include "jnikit/testing.h"
#include "jnikit_generated/native_feed_api.h"
#include "jnikit_generated/native_feed_posts_initial_data_listener.h"
#include "jnikit_generated/native_feed_service_provider.h"
#include "jvm_helpers.h"

namespace {

namespace gen = engine_foundation_gen;
using namespace jnikit_generated;
using jnikit::LocalRef;

const char kFoundationTesting[] = "com/corvel/engine/foundation/testing/";
const char kFeedTesting[] = "com/corvel/feed/testing/";
const char kCreateFeedApi[] =
    "(Lcom/corvel/engine/foundation/ServiceProvider;Lcom/corvel/feed/FeedServiceProvider;"
    "Lcom/corvel/engine/foundation/EnvironmentVariableConfiguration;)Lcom/corvel/feed/FeedApi;";

// The class infos a load builds: 20 of the feed, 26 of the foundation and
// 8 of the kit's own.
constexpr size_t kClassInfosBuiltAtLoad = 20 + 26 + 8;

using namespace jvm_helpers;

// A new object of the class at `path` through its constructor of `signature`.
LocalRef<jobject> make(const std::string& path, const char* signature = "()V", ...) {
  va_list args;
  va_start(args, signature);
  auto object = make_object_v(path, signature, args);
  va_end(args);
  return object;
}

// Calls a void method that must not throw.
void call_checked(jobject object, const char* name, const char* signature) {
  LocalRef<jthrowable> thrown = call_void(object, name, signature);
  ASSERT_FALSE(thrown) << text_of(thrown.get());
}

std::string make_temp_dir() {
  std::string pattern = ::testing::TempDir() + "feed_jni_XXXXXX";
  if (!mkdtemp(&pattern[0])) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// The app's side of a feed API: Java fakes of its three objects.
struct JavaApp {
  JavaApp() {
    set_field(services.get(), "threadLauncher", "Lcom/corvel/engine/foundation/ThreadLauncher;",
              launcher.get());
    set_field(services.get(), "uiThreadHandler", "Lcom/corvel/engine/foundation/EventLoop;",
              ui.get());
    auto dir = jnikit::String::to_java(env(), make_temp_dir());
    auto io = make(std::string(kFoundationTesting) + "FakeIoModel",
                   "(Ljava/lang/String;Ljava/lang/String;)V", dir.get(), dir.get());
    set_field(services.get(), "ioModel", "Lcom/corvel/engine/foundation/IoModel;", io.get());
    set_field(services.get(), "logger", "Lcom/corvel/engine/foundation/LoggerOutput;",
              output.get());
  }
  ~JavaApp() {
    jmethodID shutdown = method_id(ui.get(), "shutdownAndWait", "()Z");
    env()->CallBooleanMethod(ui.get(), shutdown);
    check();
  }
  // createFeedApi with these objects; the pending exception is left to the
  // caller.
  LocalRef<jobject> create_feed_api(jobject service_provider) {
    auto clazz = find("com/corvel/feed/FeedApi");
    jmethodID create = env()->GetStaticMethodID(clazz.get(), "createFeedApi", kCreateFeedApi);
    check();
    return LocalRef<jobject>(
        env(), env()->CallStaticObjectMethod(clazz.get(), create, service_provider,
                                             feed_services.get(), configuration.get()));
  }
  LocalRef<jobject> create_feed_api() { return create_feed_api(services.get()); }
  bool loop_threads_ended() {
    jmethodID ended = method_id(launcher.get(), "allEnded", "()Z");
    const bool result = env()->CallBooleanMethod(launcher.get(), ended);
    check();
    return result;
  }
  std::vector<std::string> lines() { return list_texts(output.get(), "lines"); }

  LocalRef<jobject> services = make(std::string(kFoundationTesting) + "FakeServiceProvider");
  LocalRef<jobject> launcher = make(std::string(kFeedTesting) + "TrackingThreadLauncher");
  LocalRef<jobject> ui = make(std::string(kFoundationTesting) + "ExecutorEventLoop");
  LocalRef<jobject> output = make(std::string(kFoundationTesting) + "RecordingLoggerOutput");
  LocalRef<jobject> feed_services = make(std::string(kFeedTesting) + "FakeFeedServiceProvider");
  LocalRef<jobject> configuration =
      make(std::string(kFoundationTesting) + "FakeEnvironmentVariableConfiguration");
};

void destroy(jobject proxy) { call_checked(proxy, "destroy", "()V"); }

class LibraryEnvironment : public testing::Environment {
 public:
  void SetUp() override { ASSERT_EQ(load_library_from("LIB_tideway_testing"), ""); }
};
const auto* const kLibraryEnvironment = testing::AddGlobalTestEnvironment(new LibraryEnvironment);

class FeedBindingTest : public testing::Test {
 protected:
  void TearDown() override { engine_foundation::destroy_registry(); }
};

TEST_F(FeedBindingTest, LoadBuildsTheFiftyFourClassInfosOnce) {
  const auto stats = jnikit::jniClassRegistryStats();
  EXPECT_EQ(stats.registered, kClassInfosBuiltAtLoad);
  EXPECT_EQ(stats.built, kClassInfosBuiltAtLoad);
}

TEST_F(FeedBindingTest, CreateFeedApiGivesAWorkingProxyAndANewOneEachCall) {
  JavaApp app;
  auto api = app.create_feed_api();
  ASSERT_EQ(jvmtest::take_exception(env()), "");
  ASSERT_TRUE(api);
  EXPECT_EQ(class_name(api.get()), "com.corvel.feed.FeedApi$CppProxy");
  EXPECT_EQ(app.lines(), std::vector<std::string>{"d|CorvelPlatformKit|Creating Feed API"});

  auto logger = call_object(api.get(), "getLogger", "()Lcom/corvel/engine/foundation/Logger;");
  auto other = call_object(api.get(), "getLogger", "()Lcom/corvel/engine/foundation/Logger;");
  ASSERT_TRUE(logger && other);
  EXPECT_EQ(class_name(logger.get()), "com.corvel.engine.foundation.Logger$CppProxy");
  EXPECT_FALSE(env()->IsSameObject(logger.get(), other.get()));
  auto message = jnikit::String::to_java(env(), "50% of %s");
  EXPECT_FALSE(call_void(logger.get(), "w", "(Ljava/lang/String;)V", message.get()));
  EXPECT_EQ(app.lines().back(), "w|CorvelPlatformKit|50% of %s");

  auto urls = call_object(api.get(), "getFeedUrlProvider", "()Lcom/corvel/feed/FeedUrlProvider;");
  auto variables = call_object(api.get(), "getDeploymentVariables",
                               "()Lcom/corvel/engine/foundation/DeploymentVariables;");
  EXPECT_EQ(class_name(urls.get()), "com.corvel.feed.FeedUrlProvider$CppProxy");
  EXPECT_EQ(class_name(variables.get()),
            "com.corvel.engine.foundation.DeploymentVariables$CppProxy");
  auto ads = call_object(api.get(), "getAdsAdapter", "()Lcom/corvel/feed/AdsAdapter;");
  auto other_ads = call_object(api.get(), "getAdsAdapter", "()Lcom/corvel/feed/AdsAdapter;");
  ASSERT_TRUE(ads && other_ads);
  EXPECT_EQ(class_name(ads.get()), "com.corvel.feed.AdsAdapter$CppProxy");
  EXPECT_FALSE(env()->IsSameObject(ads.get(), other_ads.get()));
  auto adapter = call_object(api.get(), "getFeedPostsAdapter",
                             "(Lcom/corvel/feed/FeedPostsInitialDataListener;)Lcom/corvel/feed/"
                             "FeedPostsAdapter;",
                             nullptr);
  ASSERT_TRUE(adapter);
  EXPECT_EQ(class_name(adapter.get()), "com.corvel.feed.FeedPostsAdapter$CppProxy");

  auto url_class = find("com/corvel/feed/FeedUrlProvider");
  jmethodID about =
      env()->GetStaticMethodID(url_class.get(), "getAboutCorvelAdsUrl", "()Ljava/lang/String;");
  check();
  LocalRef<jstring> address(
      env(), static_cast<jstring>(env()->CallStaticObjectMethod(url_class.get(), about)));
  check();
  EXPECT_EQ(jnikit::String::to_native(env(), address.get()),
            std::string("http://") + feed::help_site_host() + "/ads");

  auto second = app.create_feed_api();
  ASSERT_EQ(jvmtest::take_exception(env()), "");
  ASSERT_TRUE(second);
  EXPECT_FALSE(env()->IsSameObject(api.get(), second.get()));

  for (jobject proxy : {logger.get(), other.get(), urls.get(), variables.get(), ads.get(),
                        other_ads.get(), adapter.get(), api.get(), second.get()})
    destroy(proxy);
  EXPECT_TRUE(app.loop_threads_ended());
}

TEST_F(FeedBindingTest, NullServiceProviderGivesNullAndARuntimeExceptionWithTheMessage) {
  JavaApp app;
  auto api = app.create_feed_api(nullptr);
  EXPECT_FALSE(api);
  LocalRef<jthrowable> thrown(env(), env()->ExceptionOccurred());
  env()->ExceptionClear();
  ASSERT_TRUE(thrown);
  EXPECT_EQ(class_name(thrown.get()), "java.lang.RuntimeException");
  EXPECT_EQ(jnikit_testing::message_of(env(), thrown.get()), "Feed API needs a service provider");
}

TEST_F(FeedBindingTest, AnAppExceptionInConstructionIsThrownAsItselfAndLeavesNoOutput) {
  JavaApp app;
  auto failing_io = make(std::string(kFeedTesting) + "FailingIoModel");
  set_field(app.services.get(), "ioModel", "Lcom/corvel/engine/foundation/IoModel;",
            failing_io.get());
  auto api = app.create_feed_api();
  EXPECT_FALSE(api);
  LocalRef<jthrowable> thrown(env(), env()->ExceptionOccurred());
  env()->ExceptionClear();
  auto failure = get_field(failing_io.get(), "failure", "Ljava/lang/IllegalStateException;");
  EXPECT_TRUE(env()->IsSameObject(thrown.get(), failure.get()));
  EXPECT_TRUE(app.loop_threads_ended());
  engine_foundation::log_error("after the failure");
  EXPECT_TRUE(app.lines().empty());
}

// A feed API of the test's own, to see what the getters' conversions pass.
class RecordingFeedApi final : public feed_gen::FeedApi {
 public:
  std::shared_ptr<feed_gen::FeedPostsAdapter> get_feed_posts_adapter(
      const std::shared_ptr<feed_gen::FeedPostsInitialDataListener>& listener) override {
    listeners.push_back(listener);
    return nullptr;
  }
  std::shared_ptr<feed_gen::AdsAdapter> get_ads_adapter() override { return nullptr; }
  std::shared_ptr<gen::Logger> get_logger() override { return nullptr; }
  std::shared_ptr<feed_gen::FeedUrlProvider> get_feed_url_provider() override { return nullptr; }
  std::shared_ptr<gen::DeploymentVariables> get_deployment_variables() override { return nullptr; }
  std::vector<std::shared_ptr<feed_gen::FeedPostsInitialDataListener>> listeners;
};

TEST_F(FeedBindingTest, PostsAdapterGetterPassesTheListenerOrAnEmptyPointer) {
  auto native = std::make_shared<RecordingFeedApi>();
  auto api = NativeFeedApi::to_java(env(), native);
  const char* signature =
      "(Lcom/corvel/feed/FeedPostsInitialDataListener;)Lcom/corvel/feed/FeedPostsAdapter;";
  auto listener = make(std::string(kFeedTesting) + "RecordingInitialDataListener");
  EXPECT_FALSE(call_object(api.get(), "getFeedPostsAdapter", signature, nullptr));
  EXPECT_FALSE(call_object(api.get(), "getFeedPostsAdapter", signature, listener.get()));
  ASSERT_EQ(native->listeners.size(), 2u);
  EXPECT_EQ(native->listeners[0], nullptr);
  ASSERT_NE(native->listeners[1], nullptr);
  EXPECT_EQ(NativeFeedPostsInitialDataListener::to_native(env(), listener.get()),
            native->listeners[1]);

  // The listener's own conversion: a collection crosses as its CppProxy,
  // an empty one as null.
  native->listeners[1]->on_fetch_offline_feed_posts(
      std::make_shared<feed::FeedPostItemsCollection>());
  native->listeners[1]->on_fetch_offline_feed_posts(nullptr);
  auto received = list_texts(listener.get(), "received");
  ASSERT_EQ(received.size(), 2u);
  EXPECT_NE(received[0].find("com.corvel.feed.FeedPostItemsCollection$CppProxy"),
            std::string::npos);
  EXPECT_EQ(received[1], "null");
  destroy(api.get());
}

TEST_F(FeedBindingTest, FeedServiceProviderHandsOverTheAppVariablesOrAnEmptyPointer) {
  auto java = make(std::string(kFeedTesting) + "FakeFeedServiceProvider");
  auto provider = NativeFeedServiceProvider::to_native(env(), java.get());
  ASSERT_TRUE(provider);
  EXPECT_EQ(provider->get_application_variables_provider(), nullptr);

  auto variables = make(std::string(kFeedTesting) + "FakeApplicationVariablesProvider");
  set_field(java.get(), "applicationVariablesProvider",
            "Lcom/corvel/feed/ApplicationVariablesProvider;", variables.get());
  auto app_variables = provider->get_application_variables_provider();
  ASSERT_TRUE(app_variables);
  EXPECT_EQ(app_variables->get_app_id(), 42);
  EXPECT_EQ(app_variables->get_app_secret(), "s3cr3t");
  EXPECT_EQ(app_variables->get_user_agent(), "UA");
  EXPECT_EQ(app_variables->get_language_locale(), "en_US");
  EXPECT_EQ(app_variables->get_country_code(), "US");
  EXPECT_EQ(app_variables->get_client_version(), "1.2.3");

  auto failure = make("java/lang/IllegalStateException", "(Ljava/lang/String;)V",
                      jnikit::String::to_java(env(), "no variables").get());
  set_field(java.get(), "failWith", "Ljava/lang/RuntimeException;", failure.get());
  auto e =
      jnikit_testing::expect_jni_exception([&] { provider->get_application_variables_provider(); });
  EXPECT_TRUE(env()->IsSameObject(e.java_exception(), failure.get()));
}

}  // namespace
