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
#include "feed_jni/native_feed_api.h"
#include "feed_jni/native_feed_posts_initial_data_listener.h"
#include "feed_jni/native_feed_service_provider.h"
#include "feed_jni_testing.h"
#include "jnikit/class_registry.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"
#include "jnikit/testing.h"
#include "jvm_helpers.h"

namespace {

namespace gen = engine_foundation_gen;
using namespace jnikit_generated;
using jnikit::LocalRef;

// The class infos a load builds: 20 of the feed, 26 of the foundation and
// 8 of the kit's own.
constexpr size_t kClassInfosBuiltAtLoad = 20 + 26 + 8;

using namespace jvm_helpers;
using namespace feed_jni_testing;

// The app's side of a feed API: Java fakes of its three objects.
struct JavaApp {
  // Runs after the member initializers further down, so the fakes already exist when the body
  // wires the loops, a temporary IoModel and the log output into `services`. `feed_services` and
  // `configuration` are not fields of that fake: they go to createFeedApi as arguments of their
  // own.
  JavaApp() {
    set_loops(services.get(), launcher.get(), ui.get());
    set_temp_io_model(services.get(), "feed_jni_");
    // The descriptor has to be the field's declared type, LoggerOutput, and not the class of the
    // fake stored in it, because JNI looks a field up by name and exact type.
    set_field(services.get(), "logger", "Lcom/corvel/engine/foundation/LoggerOutput;",
              output.get());
  }
  // The body runs before the members are destroyed, so the reference to `ui` is still valid while
  // its thread is waited for. Backend loops are not waited for here; tests that care ask
  // loop_threads_ended() after destroying their proxies.
  ~JavaApp() { shut_down_loop(ui.get()); }
  // createFeedApi with these objects; the pending exception is left to the
  // caller.
  LocalRef<jobject> create_feed_api(jobject service_provider) {
    // The namespace has to be spelled out: inside the struct the plain name finds the member
    // overloads, which hide the helper with three parameters. The same goes for loop_threads_ended
    // below.
    return feed_jni_testing::create_feed_api(service_provider, feed_services.get(),
                                             configuration.get());
  }
  LocalRef<jobject> create_feed_api() { return create_feed_api(services.get()); }
  bool loop_threads_ended() { return feed_jni_testing::loop_threads_ended(launcher.get()); }
  std::vector<std::string> lines() { return list_texts(output.get(), "lines"); }

  LocalRef<jobject> services = make_object(std::string(kFoundationTesting) + "FakeServiceProvider");
  LocalRef<jobject> launcher = make_object(std::string(kFeedTesting) + "TrackingThreadLauncher");
  LocalRef<jobject> ui = make_object(std::string(kFoundationTesting) + "ExecutorEventLoop");
  LocalRef<jobject> output = make_object(std::string(kFoundationTesting) + "RecordingLoggerOutput");
  LocalRef<jobject> feed_services =
      make_object(std::string(kFeedTesting) + "FakeFeedServiceProvider");
  LocalRef<jobject> configuration =
      make_object(std::string(kFoundationTesting) + "FakeEnvironmentVariableConfiguration");
};

// Initialized before main, so the environment is registered before the tests start. googletest
// takes ownership of the object, so it must not be deleted here; the variable exists to give the
// call a place at namespace scope.
const auto* const kLibraryEnvironment = testing::AddGlobalTestEnvironment(new LibraryEnvironment);

class FeedBindingTest : public testing::Test {
 protected:
  // Called once the test body has returned, so a JavaApp local to the test is already gone and its
  // UI loop has stopped when the registry is destroyed.
  void TearDown() override { engine_foundation::destroy_registry(); }
};

// Both counters must be 20 + 26 + 8 = 54. A class info registered but not built would leave them
// unequal. Adding or removing a bound type means changing the constant, and the test's name with
// it.
TEST_F(FeedBindingTest, LoadBuildsTheFiftyFourClassInfosOnce) {
  const auto stats = jnikit::jniClassRegistryStats();
  EXPECT_EQ(stats.registered, kClassInfosBuiltAtLoad);
  EXPECT_EQ(stats.built, kClassInfosBuiltAtLoad);
}

TEST_F(FeedBindingTest, CreateFeedApiGivesAWorkingProxyAndANewOneEachCall) {
  JavaApp app;
  auto api = app.create_feed_api();
  // Checked before the result is used, since most JNI calls are not allowed while an exception is
  // pending.
  ASSERT_EQ(jvmtest::take_exception(env()), "");
  ASSERT_TRUE(api);
  EXPECT_EQ(class_name(api.get()), "com.corvel.feed.FeedApi$CppProxy");
  // Compares the whole list, so creation may log this one line and nothing else. An entry reads
  // level, tag and message, separated by bars.
  EXPECT_EQ(app.lines(), std::vector<std::string>{"d|CorvelPlatformKit|Creating Feed API"});

  auto logger = call_object(api.get(), "getLogger", "()Lcom/corvel/engine/foundation/Logger;");
  auto other = call_object(api.get(), "getLogger", "()Lcom/corvel/engine/foundation/Logger;");
  ASSERT_TRUE(logger && other);
  EXPECT_EQ(class_name(logger.get()), "com.corvel.engine.foundation.Logger$CppProxy");
  // Two local references can differ and still refer to one object, so identity is asked of the JVM
  // instead of comparing the pointers.
  EXPECT_FALSE(env()->IsSameObject(logger.get(), other.get()));
  // The percent signs are the point: a message used as a format string would be altered or would
  // read an argument that isn't there. It has to arrive unchanged.
  auto message = jnikit::String::to_java(env(), "50% of %s");
  // call_void returns the exception thrown, so an empty result means the call succeeded.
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
  // A null listener is accepted: the getter still has to return an adapter.
  auto adapter = call_object(api.get(), "getFeedPostsAdapter",
                             "(Lcom/corvel/feed/FeedPostsInitialDataListener;)Lcom/corvel/feed/"
                             "FeedPostsAdapter;",
                             nullptr);
  ASSERT_TRUE(adapter);
  EXPECT_EQ(class_name(adapter.get()), "com.corvel.feed.FeedPostsAdapter$CppProxy");

  auto url_class = find("com/corvel/feed/FeedUrlProvider");
  // A static method, called on the class without a FeedApi. The check after the lookup matters
  // because a failed one returns a null ID with an exception pending, and calling with that ID is
  // undefined.
  jmethodID about =
      env()->GetStaticMethodID(url_class.get(), "getAboutCorvelAdsUrl", "()Ljava/lang/String;");
  check();
  LocalRef<jstring> address(
      env(), static_cast<jstring>(env()->CallStaticObjectMethod(url_class.get(), about)));
  check();
  EXPECT_EQ(jnikit::String::to_native(env(), address.get()),
            std::string("http://") + feed::help_site_host() + "/ads");

  // Made while the first API and its proxies are still alive, so the two have to coexist.
  auto second = app.create_feed_api();
  ASSERT_EQ(jvmtest::take_exception(env()), "");
  ASSERT_TRUE(second);
  EXPECT_FALSE(env()->IsSameObject(api.get(), second.get()));

  // Destroyed by hand because the garbage collector gives no timing to rely on, and the check that
  // follows needs the native objects to have let go of their loops. A proxy left out of this list
  // could keep a loop thread running.
  for (jobject proxy : {logger.get(), other.get(), urls.get(), variables.get(), ads.get(),
                        other_ads.get(), adapter.get(), api.get(), second.get()})
    destroy(proxy);
  EXPECT_TRUE(app.loop_threads_ended());
}

TEST_F(FeedBindingTest, NullServiceProviderGivesNullAndARuntimeExceptionWithTheMessage) {
  JavaApp app;
  auto api = app.create_feed_api(nullptr);
  EXPECT_FALSE(api);
  // ExceptionOccurred returns a reference but leaves the exception pending. It has to be cleared
  // before class_name and message_of, which make JNI calls themselves.
  LocalRef<jthrowable> thrown(env(), env()->ExceptionOccurred());
  env()->ExceptionClear();
  ASSERT_TRUE(thrown);
  EXPECT_EQ(class_name(thrown.get()), "java.lang.RuntimeException");
  EXPECT_EQ(jnikit_testing::message_of(env(), thrown.get()), "Feed API needs a service provider");
}

TEST_F(FeedBindingTest, BothAdapterGettersThrowARuntimeExceptionWhenTheAppHasNoIoModel) {
  JavaApp app;
  auto api = app.create_feed_api();
  ASSERT_EQ(jvmtest::take_exception(env()), "");
  ASSERT_TRUE(api);
  // Cleared after createFeedApi has succeeded with an IoModel in place, so the failures below come
  // from the getters looking for it when they are called.
  set_field(app.services.get(), "ioModel", "Lcom/corvel/engine/foundation/IoModel;", nullptr);
  auto listener = make_object(std::string(kFeedTesting) + "RecordingInitialDataListener");
  // The first two rows differ only in the listener: a missing IoModel is reported the same way
  // with a listener and with null.
  struct Getter {
    const char* name;
    const char* signature;
    jobject listener;
    const char* message;
  } getters[] = {
      {"getFeedPostsAdapter",
       "(Lcom/corvel/feed/FeedPostsInitialDataListener;)Lcom/corvel/feed/FeedPostsAdapter;",
       listener.get(), "Feed posts adapter needs the app's IoModel"},
      {"getFeedPostsAdapter",
       "(Lcom/corvel/feed/FeedPostsInitialDataListener;)Lcom/corvel/feed/FeedPostsAdapter;",
       nullptr, "Feed posts adapter needs the app's IoModel"},
      {"getAdsAdapter", "()Lcom/corvel/feed/AdsAdapter;", nullptr,
       "Ads adapter needs the app's IoModel"},
  };
  for (const Getter& g : getters) {
    SCOPED_TRACE(g.name);
    jmethodID method = method_id(api.get(), g.name, g.signature);
    // Called directly so that the exception stays pending for the lines below. JNI reads as many
    // arguments as the signature names, so getAdsAdapter, which takes none, ignores the extra
    // null.
    LocalRef<jobject> adapter(env(), env()->CallObjectMethod(api.get(), method, g.listener));
    EXPECT_FALSE(adapter);
    LocalRef<jthrowable> thrown(env(), env()->ExceptionOccurred());
    env()->ExceptionClear();
    ASSERT_TRUE(thrown);
    EXPECT_EQ(class_name(thrown.get()), "java.lang.RuntimeException");
    EXPECT_EQ(jnikit_testing::message_of(env(), thrown.get()), g.message);
  }
  // Each failed adapter let go of the loop it had started.
  destroy(api.get());
  EXPECT_TRUE(app.loop_threads_ended());
  // A getter that fails must not have called the listener first.
  EXPECT_TRUE(list_texts(listener.get(), "received").empty());
}

TEST_F(FeedBindingTest, AnAppExceptionInConstructionIsThrownAsItselfAndLeavesNoOutput) {
  JavaApp app;
  auto failing_io = make_object(std::string(kFeedTesting) + "FailingIoModel");
  set_field(app.services.get(), "ioModel", "Lcom/corvel/engine/foundation/IoModel;",
            failing_io.get());
  auto api = app.create_feed_api();
  EXPECT_FALSE(api);
  LocalRef<jthrowable> thrown(env(), env()->ExceptionOccurred());
  env()->ExceptionClear();
  auto failure = get_field(failing_io.get(), "failure", "Ljava/lang/IllegalStateException;");
  // The very object the fake holds must come out, not a copy or a RuntimeException wrapped around
  // it, unlike the errors raised by the native side in the tests above.
  EXPECT_TRUE(env()->IsSameObject(thrown.get(), failure.get()));
  // There is no proxy to destroy here, so the failed construction itself has to release the loops.
  EXPECT_TRUE(app.loop_threads_ended());
  // Logged after the failure to show that the app's output is no longer in use. The empty list
  // also rules out the "Creating Feed API" line that a successful creation leaves.
  engine_foundation::log_error("after the failure");
  EXPECT_TRUE(app.lines().empty());
}

// A feed API of the test's own, to see what the getters' conversions pass.
class RecordingFeedApi final : public feed_gen::FeedApi {
 public:
  // Stores empty pointers as well, so an index in `listeners` is the number of the call. The
  // stored pointer also keeps a listener alive after the getter returns.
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
  // The test keeps its own pointer, so it can look at `listeners` after calls made through the
  // Java proxy.
  auto native = std::make_shared<RecordingFeedApi>();
  auto api = NativeFeedApi::to_java(env(), native);
  const char* signature =
      "(Lcom/corvel/feed/FeedPostsInitialDataListener;)Lcom/corvel/feed/FeedPostsAdapter;";
  auto listener = make_object(std::string(kFeedTesting) + "RecordingInitialDataListener");
  // The getter's empty pointer has to reach Java as null, whichever listener is passed.
  EXPECT_FALSE(call_object(api.get(), "getFeedPostsAdapter", signature, nullptr));
  EXPECT_FALSE(call_object(api.get(), "getFeedPostsAdapter", signature, listener.get()));
  ASSERT_EQ(native->listeners.size(), 2u);
  EXPECT_EQ(native->listeners[0], nullptr);
  ASSERT_NE(native->listeners[1], nullptr);
  // Compares pointers: converting the same Java listener again must give the C++ object already
  // held, not a second wrapper.
  EXPECT_EQ(NativeFeedPostsInitialDataListener::to_native(env(), listener.get()),
            native->listeners[1]);

  // The listener's own conversion: a collection crosses as its CppProxy,
  // an empty one as null.
  native->listeners[1]->on_fetch_offline_feed_posts(
      std::make_shared<feed::FeedPostItemsCollection>());
  native->listeners[1]->on_fetch_offline_feed_posts(nullptr);
  auto received = list_texts(listener.get(), "received");
  ASSERT_EQ(received.size(), 2u);
  // Searches for the class name only, since the default text of a Java object ends in a hash code
  // that can't be predicted.
  EXPECT_NE(received[0].find("com.corvel.feed.FeedPostItemsCollection$CppProxy"),
            std::string::npos);
  EXPECT_EQ(received[1], "null");
  destroy(api.get());
}

TEST_F(FeedBindingTest, FeedServiceProviderHandsOverTheAppVariablesOrAnEmptyPointer) {
  auto java = make_object(std::string(kFeedTesting) + "FakeFeedServiceProvider");
  // Converted once, before any field is set. The later changes to the Java object are seen through
  // this same pointer, so each call has to ask Java again instead of keeping the first answer.
  auto provider = NativeFeedServiceProvider::to_native(env(), java.get());
  ASSERT_TRUE(provider);
  EXPECT_EQ(provider->get_application_variables_provider(), nullptr);

  auto variables = make_object(std::string(kFeedTesting) + "FakeApplicationVariablesProvider");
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

  // The temporary message string lives until the end of the full expression, so the raw reference
  // is valid for the whole constructor call.
  auto failure = make_object("java/lang/IllegalStateException", "(Ljava/lang/String;)V",
                             jnikit::String::to_java(env(), "no variables").get());
  set_field(java.get(), "failWith", "Ljava/lang/RuntimeException;", failure.get());
  // On this side the Java exception arrives as a C++ one that carries the original throwable. The
  // variables provider is still set, so `failWith` alone makes this call fail.
  auto e =
      jnikit_testing::expect_jni_exception([&] { provider->get_application_variables_provider(); });
  EXPECT_TRUE(env()->IsSameObject(e.java_exception(), failure.get()));
}

}  // namespace
