// What the JVM tests of the feed bindings share on top of the JNI helpers:
// the packages of the Java fakes, loading libtideway's test build, a temporary
// folder, Java lists and errors, and the parts of the app's side of a feed API
// that every test app wires the same way.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>
#include <stdlib.h>

#include <stdexcept>
#include <string>

#include "jnikit/marshal.h"
#include "jvm_helpers.h"
#include "testsupport/temp_dir.h"

namespace feed_jni_testing {

using jnikit::LocalRef;
using namespace jvm_helpers;

const char kFoundationTesting[] = "com/corvel/engine/foundation/testing/";
const char kFeedTesting[] = "com/corvel/feed/testing/";
const char kCreateFeedApi[] =
    "(Lcom/corvel/engine/foundation/ServiceProvider;Lcom/corvel/feed/FeedServiceProvider;"
    "Lcom/corvel/engine/foundation/EnvironmentVariableConfiguration;)Lcom/corvel/feed/FeedApi;";

// Loads libtideway's test build once, before the first test. A test file
// adds it with testing::AddGlobalTestEnvironment(new LibraryEnvironment).
class LibraryEnvironment : public testing::Environment {
 public:
  void SetUp() override { ASSERT_EQ(load_library_from("LIB_tideway_testing"), ""); }
};

// A new folder under the test's temporary folder, its name starting with
// `prefix`.
inline std::string make_temp_dir(const std::string& prefix) {
  return testsupport::make_temp_dir(::testing::TempDir() + prefix + "XXXXXX");
}

// Destroys a CppProxy, which must not throw.
inline void destroy(jobject proxy) {
  LocalRef<jthrowable> thrown = call_void(proxy, "destroy", "()V");
  ASSERT_FALSE(thrown) << text_of(thrown.get());
}

// The size and element `i` of a java.util.List.
inline jint list_size(jobject list) {
  const jint n = env()->CallIntMethod(list, method_id(list, "size", "()I"));
  check();
  return n;
}

inline LocalRef<jobject> list_get(jobject list, jint i) {
  LocalRef<jobject> item(
      env(), env()->CallObjectMethod(list, method_id(list, "get", "(I)Ljava/lang/Object;"), i));
  check();
  return item;
}

// The error code of a Java Error, -1 for null.
inline int code_of(jobject error) {
  if (!error) return -1;
  jfieldID id = field_id(error, "mErrorCode", "I");
  return env()->GetIntField(error, id);
}

// FeedApi.createFeedApi with these objects; the pending exception is left to
// the caller.
inline LocalRef<jobject> create_feed_api(jobject services, jobject feed_services,
                                         jobject configuration) {
  auto clazz = find("com/corvel/feed/FeedApi");
  jmethodID create = env()->GetStaticMethodID(clazz.get(), "createFeedApi", kCreateFeedApi);
  check();
  return LocalRef<jobject>(env(), env()->CallStaticObjectMethod(clazz.get(), create, services,
                                                                feed_services, configuration));
}

// Gives the fake service provider `services` its backend thread launcher and
// its UI loop.
inline void set_loops(jobject services, jobject launcher, jobject ui) {
  set_field(services, "threadLauncher", "Lcom/corvel/engine/foundation/ThreadLauncher;", launcher);
  set_field(services, "uiThreadHandler", "Lcom/corvel/engine/foundation/EventLoop;", ui);
}

// Gives the fake service provider `services` its Http and its credentials
// provider.
inline void set_http(jobject services, jobject http, jobject credentials) {
  set_field(services, "http", "Lcom/corvel/engine/foundation/Http;", http);
  set_field(services, "credentialsProvider", "Lcom/corvel/engine/foundation/CredentialsProvider;",
            credentials);
}

// Gives the fake service provider `services` a FakeIoModel over a new
// temporary folder named from `prefix`.
inline void set_temp_io_model(jobject services, const std::string& prefix) {
  auto dir = jnikit::String::to_java(env(), make_temp_dir(prefix));
  auto io = make_object(std::string(kFoundationTesting) + "FakeIoModel",
                        "(Ljava/lang/String;Ljava/lang/String;)V", dir.get(), dir.get());
  set_field(services, "ioModel", "Lcom/corvel/engine/foundation/IoModel;", io.get());
}

// Shuts the ExecutorEventLoop `ui` down and waits for its thread.
inline void shut_down_loop(jobject ui) {
  jmethodID shutdown = method_id(ui, "shutdownAndWait", "()Z");
  env()->CallBooleanMethod(ui, shutdown);
  check();
}

// Whether every loop thread the TrackingThreadLauncher `launcher` started
// has ended.
inline bool loop_threads_ended(jobject launcher) {
  jmethodID ended = method_id(launcher, "allEnded", "()Z");
  const bool result = env()->CallBooleanMethod(launcher, ended);
  check();
  return result;
}

}  // namespace feed_jni_testing
