// The foundation bindings inside a JVM: libtideway (its test build) is
// loaded with System.load from the app's class loader, then native code
// calls the Java fakes through JavaProxies and Java calls native fakes
// through their CppProxies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jvmtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine_foundation/http_request.h"
#include "engine_foundation_gen/deployment_variables.h"
#include "engine_foundation_jni/native_async_task.h"
#include "engine_foundation_jni/native_authentication_request_reason.h"
#include "engine_foundation_jni/native_credentials_callback.h"
#include "engine_foundation_jni/native_credentials_provider.h"
#include "engine_foundation_jni/native_credentials_request_status.h"
#include "engine_foundation_jni/native_deployment_variables.h"
#include "engine_foundation_jni/native_device_info_provider.h"
#include "engine_foundation_jni/native_environment_variable_configuration.h"
#include "engine_foundation_jni/native_error.h"
#include "engine_foundation_jni/native_event_loop.h"
#include "engine_foundation_jni/native_http.h"
#include "engine_foundation_jni/native_http_callback.h"
#include "engine_foundation_jni/native_http_engine_code.h"
#include "engine_foundation_jni/native_io_model.h"
#include "engine_foundation_jni/native_logger.h"
#include "engine_foundation_jni/native_logger_output.h"
#include "engine_foundation_jni/native_platform_type.h"
#include "engine_foundation_jni/native_reachability.h"
#include "engine_foundation_jni/native_reachability_callback.h"
#include "engine_foundation_jni/native_reachability_error.h"
#include "engine_foundation_jni/native_reachability_event.h"
#include "engine_foundation_jni/native_scheduler.h"
#include "engine_foundation_jni/native_service_provider.h"
#include "engine_foundation_jni/native_thread_launcher.h"
#include "engine_foundation_jni/native_unique_object_identifier.h"
#include "jnikit/class_registry.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"
#include "jnikit/proxy_cache.h"
#include "jnikit/testing.h"
#include "jvm_helpers.h"
#include "platform_info/media_urls.h"
#include "platform_info/platform_info.h"

extern "C" {
// Checks the bindings end to end in a running JVM. A global environment loads the library before
// the first test, and the helpers then build Java fakes, native fakes and proxies on which the
// tests make real calls in both directions. The recording fakes keep what they received, so a test
// can compare values, call order and object identity across the boundary. Later groups cover
// exceptions, enum ordinals and the lifetime of cached proxies. Many tests end by calling destroy
// on a proxy, which releases the native owner without waiting for the garbage collector.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*);
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*);
// Declared here so that tests can call these natives directly, with handles that Java code would
// not normally pass, such as zero or the handle of a proxy already collected.
JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_AsyncTask_00024CppProxy_nativeDestroy(JNIEnv*, jobject, jlong);
JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_AsyncTask_00024CppProxy_native_1execute(JNIEnv*, jobject, jlong);
}

namespace {

namespace gen = engine_foundation_gen;
using namespace jnikit_generated;
using jnikit::LocalRef;
using jnikit_testing::expect_jni_exception;
using testing::ElementsAre;
using testing::EndsWith;

// Class names in JNI lookups use slashes, while class_name gives the dotted form, which is why the
// two spellings differ between tests.
const char kTesting[] = "com/corvel/engine/foundation/testing/";

// --- Java helpers -----------------------------------------------------------

using namespace jvm_helpers;

// A new object of a test fake class.
LocalRef<jobject> make(const std::string& name, const char* signature = "()V", ...) {
  // The extra arguments must fit the constructor signature, as nothing checks them: "(II)V" needs
  // two ints, and the default "()V" needs none. They are read in that order from the list, which
  // is valid only until va_end.
  va_list args;
  va_start(args, signature);
  auto object = make_object_v(kTesting + name, signature, args);
  va_end(args);
  return object;
}

// Builds a java.util.HashMap from the pairs. An empty list gives an empty map, not null, and the
// credentials test depends on that difference. A repeated key would keep the last value, as put
// replaces it.
LocalRef<jobject> hash_map(const std::vector<std::pair<std::string, std::string>>& entries) {
  LocalRef<jclass> clazz(env(), env()->FindClass("java/util/HashMap"));
  jmethodID ctor = env()->GetMethodID(clazz.get(), "<init>", "()V");
  LocalRef<jobject> map(env(), env()->NewObject(clazz.get(), ctor));
  check();
  jmethodID put =
      method_id(map.get(), "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
  for (const auto& e : entries) {
    auto k = jnikit::String::to_java(env(), e.first);
    auto v = jnikit::String::to_java(env(), e.second);
    // put returns the previous value as a new local reference. Holding it in a LocalRef frees it
    // on each pass, so a long list does not fill the local reference table.
    LocalRef<jobject> old(env(), env()->CallObjectMethod(map.get(), put, k.get(), v.get()));
    check();
  }
  return map;
}

// Creates the Java exception without throwing it. The caller stores it in a fake, which throws it
// later, so a test can check that this very object comes back.
LocalRef<jthrowable> new_exception(const char* path, const char* message) {
  auto clazz = find(path);
  jmethodID ctor = env()->GetMethodID(clazz.get(), "<init>", "(Ljava/lang/String;)V");
  auto text = jnikit::String::to_java(env(), message);
  LocalRef<jthrowable> t(env(),
                         static_cast<jthrowable>(env()->NewObject(clazz.get(), ctor, text.get())));
  check();
  return t;
}

// Polls until the Java object behind `weak` (a WeakReference) is collected.
bool collected(jobject weak) {
  // Returns true once the weak reference is cleared, or false after 6000 tries with a 5 ms pause
  // each. The caller must have dropped its strong references first, or the object can never be
  // collected.
  jmethodID get = method_id(weak, "get", "()Ljava/lang/Object;");
  LocalRef<jclass> system(env(), env()->FindClass("java/lang/System"));
  jmethodID gc = env()->GetStaticMethodID(system.get(), "gc", "()V");
  // Up to 30 s: a loaded machine may need many collections.
  for (int i = 0; i < 6000; ++i) {
    env()->CallStaticVoidMethod(system.get(), gc);
    check();
    // This is a strong reference while it exists. It is released at the end of each pass, before
    // the next collection is requested, so the check does not keep the object alive itself.
    LocalRef<jobject> target(env(), env()->CallObjectMethod(weak, get));
    check();
    if (!target) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The result does not keep the object alive, so a test can watch for its collection after letting
// go of its own reference.
LocalRef<jobject> weak_reference(jobject object) {
  LocalRef<jclass> clazz(env(), env()->FindClass("java/lang/ref/WeakReference"));
  jmethodID ctor = env()->GetMethodID(clazz.get(), "<init>", "(Ljava/lang/Object;)V");
  LocalRef<jobject> weak(env(), env()->NewObject(clazz.get(), ctor, object));
  check();
  return weak;
}

// Reads the handle that the Java proxy passes to its natives. A test that needs the handle after
// the proxy is gone has to read it beforehand.
jlong native_ref(jobject proxy) {
  const jlong ref = env()->GetLongField(proxy, field_id(proxy, "nativeRef", "J"));
  check();
  return ref;
}

// --- Native fakes -------------------------------------------------------------

class CountingTask : public gen::AsyncTask {
 public:
  // The optional hook runs in the destructor, which lets a test act at the moment when the last
  // owner lets go. By default there is no hook.
  explicit CountingTask(std::function<void()> on_destroy = nullptr)
      : on_destroy_(std::move(on_destroy)) {}
  ~CountingTask() override {
    if (on_destroy_) on_destroy_();
  }
  void execute() override { ++runs; }
  // Atomic because Java threads run the task while the test thread holds it; several launched
  // threads may count at once.
  std::atomic<int> runs{0};

 private:
  std::function<void()> on_destroy_;
};

// Records each answer as one line of text. The line is added before the optional log call, so an
// answer stays recorded even when logging throws, and the lock guard then frees the mutex during
// unwinding.
class RecordingHttpCallback : public gen::HttpCallback {
 public:
  void on_network_error(gen::http_engine_code code) override {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back("error " + std::to_string(static_cast<int>(code)));
    if (log_through) log_through->d("tag", "from on_network_error");
  }
  void on_success(gen::http_engine_code code, const gen::optional<std::string>& body) override {
    std::lock_guard<std::mutex> lock(mutex);
    // Keeps absent and empty bodies apart: code 0 without a body gives "success 0 absent", and
    // with an empty string it gives "success 0 []".
    calls.push_back("success " + std::to_string(static_cast<int>(code)) + " " +
                    (body ? "[" + *body + "]" : "absent"));
    if (log_through) log_through->d("tag", "from on_success");
  }
  std::mutex mutex;
  std::vector<std::string> calls;
  // When set, the callback calls back into Java from inside a native that Java called. The
  // exception test uses this to send a Java exception through both layers.
  std::shared_ptr<gen::LoggerOutput> log_through;
};

// Stores the credentials and the status of each answer in two lists. Both grow in the same call
// under one lock, so equal indexes belong to the same answer.
class RecordingCredentialsCallback : public gen::CredentialsCallback {
 public:
  void on_fetching_credentials(
      const gen::optional<std::unordered_map<std::string, std::string>>& credentials,
      gen::credentials_request_status status) override {
    std::lock_guard<std::mutex> lock(mutex);
    received.push_back(credentials);
    statuses.push_back(static_cast<int>(status));
  }
  std::mutex mutex;
  std::vector<gen::optional<std::unordered_map<std::string, std::string>>> received;
  std::vector<int> statuses;
};

class FakeIdentifier : public gen::UniqueObjectIdentifier {
 public:
  explicit FakeIdentifier(std::string text) : text_(std::move(text)) {}
  // Equality means the same native object, not the same text. The argument is recorded before the
  // failure check, so a call that throws still leaves a trace.
  bool is_equals(const std::shared_ptr<gen::UniqueObjectIdentifier>& other) override {
    compared.push_back(other.get());
    if (fail) throw std::runtime_error("identifier gone");
    return other.get() == this;
  }
  std::string as_string() override {
    if (fail) throw std::runtime_error("identifier gone");
    // Throws an int, which is not a std::exception, to reach the handling of unknown exception
    // types. It takes effect only while fail is false, because that flag is checked first.
    if (fail_oddly) throw 7;
    return text_;
  }
  // Raw pointers, kept only to compare identity; they own nothing and should not be followed
  // later.
  std::vector<gen::UniqueObjectIdentifier*> compared;
  bool fail = false;
  bool fail_oddly = false;

 private:
  std::string text_;
};

// Records outcomes without a lock, since the test makes the Java calls on its own thread. Only
// successes add an identifier, so the indexes of identifiers and calls part after the first error.
class RecordingReachabilityCallback : public gen::ReachabilityCallback {
 public:
  void on_success(gen::reachability_event event,
                  const std::shared_ptr<gen::UniqueObjectIdentifier>& id) override {
    calls.push_back("success " + std::to_string(static_cast<int>(event)));
    identifiers.push_back(id);
  }
  void on_error(gen::reachability_error error) override {
    calls.push_back("error " + std::to_string(static_cast<int>(error)));
  }
  std::vector<std::string> calls;
  std::vector<std::shared_ptr<gen::UniqueObjectIdentifier>> identifiers;
};

// Prefixes each message with the name of the method that received it, so a native wired to the
// wrong member shows up in the recorded lines.
class RecordingLogger : public gen::Logger {
 public:
  void d(const std::string& m) override { lines.push_back("d " + m); }
  void e(const std::string& m) override { lines.push_back("e " + m); }
  void i(const std::string& m) override { lines.push_back("i " + m); }
  void v(const std::string& m) override { lines.push_back("v " + m); }
  void w(const std::string& m) override { lines.push_back("w " + m); }
  std::vector<std::string> lines;
};

// Converts a native enum value to its Java constant. Callers may cast a plain number to get a
// value they do not name, but it must be an ordinal that exists in Java, or the conversion throws.
template <class Binding, class E>
LocalRef<jobject> java_enum(E value) {
  return Binding::to_java(env(), value);
}

// --- Load ---------------------------------------------------------------------

class LibraryEnvironment : public testing::Environment {
 public:
  // An empty string means that loading succeeded; otherwise the returned text appears in the
  // failure message. A fatal failure here keeps the tests from running against a library that was
  // not loaded.
  void SetUp() override { ASSERT_EQ(load_library_from("LIB_tideway_testing"), ""); }
};
// Registered during static initialisation, before the test runner starts. The framework takes
// ownership of the object, so it must not be deleted here.
const auto* const kLibraryEnvironment = testing::AddGlobalTestEnvironment(new LibraryEnvironment);

TEST(LibraryLoad, BuildsEveryRegisteredClassInfoOnce) {
  const auto stats = jnikit::jniClassRegistryStats();
  // 26 foundation class infos and the kit's 8.
  EXPECT_GE(stats.registered, 34u);
  // Equal counts show that no registered class info was left unbuilt and none was counted twice.
  EXPECT_EQ(stats.built, stats.registered);
}

TEST(LibraryLoad, UnloadForgetsTheVmAndALaterLoadRebuildsTheClassInfos) {
  // From here until the load call below, native code has no VM, and even this attached thread gets
  // no environment from the kit. The test must load again before it ends, because the later tests
  // use the same process.
  JNI_OnUnload(jvmtest::vm(), nullptr);
  EXPECT_EQ(jnikit::jniGetVM(), nullptr);
  EXPECT_EQ(jnikit::jniGetThreadEnvIfAttached(), nullptr);
  EXPECT_EQ(JNI_OnLoad(jvmtest::vm(), nullptr), 0x00010006);
  EXPECT_FALSE(env()->ExceptionCheck());
  const auto stats = jnikit::jniClassRegistryStats();
  // After the reload the counts must match again, so the second load has neither skipped class
  // infos nor added to the old total.
  EXPECT_EQ(stats.built, stats.registered);
}

// --- Java-implemented services ---------------------------------------------------

TEST(ServiceProvider, GettersGiveTheSameProxyForTheSameJavaObjectWhileOwned) {
  auto services = make("FakeServiceProvider");
  auto http = make("RecordingHttp");
  // Only the http service is set. The other getters of the fake return null, which the checks
  // below expect to see as empty pointers.
  set_field(services.get(), "http", "Lcom/corvel/engine/foundation/Http;", http.get());

  auto provider = NativeServiceProvider::to_native(env(), services.get());
  // A second conversion while the first proxy is owned gives the same native object, so comparing
  // pointers also compares the Java objects behind them.
  EXPECT_EQ(NativeServiceProvider::to_native(env(), services.get()), provider);
  EXPECT_EQ(NativeServiceProvider::to_native(env(), nullptr), nullptr);

  auto first = provider->get_http();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(provider->get_http(), first);
  EXPECT_EQ(provider->get_reachability(), nullptr);
  EXPECT_EQ(provider->get_backend_thread_launcher(), nullptr);
  EXPECT_EQ(provider->get_ui_thread_handler(), nullptr);
  EXPECT_EQ(provider->get_io_model(), nullptr);
  EXPECT_EQ(provider->get_logger(), nullptr);
  EXPECT_EQ(provider->get_scheduler(), nullptr);
  EXPECT_EQ(provider->get_credentials_provider(), nullptr);

  // The weak pointer shows that the proxy cache does not keep the proxy alive: it expires as soon
  // as the last owner is reset. The next getter call then makes a usable proxy again.
  std::weak_ptr<gen::Http> weak = first;
  first.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_NE(provider->get_http(), nullptr);
}

TEST(Http, SameNativeCallbackCrossesAsTheSameJavaObject) {
  auto java_http = make("RecordingHttp");
  auto http = NativeHttp::to_native(env(), java_http.get());
  // One callback is used for three requests on purpose, so that the test can check that each
  // crossing yields the same Java object.
  auto callback = std::make_shared<RecordingHttpCallback>();
  http->get("https://host.example/feed?lang=d\xC3\xA9", callback);
  http->get("https://host.example/again", callback);
  http->post("https://host.example/post", "{\"a\":1}", callback);

  EXPECT_THAT(
      list_texts(java_http.get(), "requests"),
      ElementsAre("GET https://host.example/feed?lang=d\xC3\xA9", "GET https://host.example/again",
                  "POST https://host.example/post {\"a\":1}"));
  auto callbacks = list_field(java_http.get(), "callbacks");
  ASSERT_EQ(callbacks.size(), 3u);
  // Local references to one object need not be equal as pointers, so identity has to be asked of
  // the JVM.
  EXPECT_TRUE(env()->IsSameObject(callbacks[0].get(), callbacks[1].get()));
  EXPECT_TRUE(env()->IsSameObject(callbacks[0].get(), callbacks[2].get()));
  EXPECT_EQ(class_name(callbacks[0].get()), "com.corvel.engine.foundation.HttpCallback$CppProxy");
  // Converting the proxy back unwraps it to the original native object instead of wrapping it a
  // second time.
  EXPECT_EQ(NativeHttpCallback::to_native(env(), callbacks[0].get()), callback);
  call_void(callbacks[0].get(), "destroy", "()V");
}

TEST(Http, JavaAnswersReachTheNativeCallback) {
  auto callback = std::make_shared<RecordingHttpCallback>();
  auto proxy = NativeHttpCallback::to_java(env(), callback);
  auto ok = java_enum<NativeHttpEngineCode>(gen::http_engine_code::SUCCESS);
  auto no_connection = java_enum<NativeHttpEngineCode>(gen::http_engine_code::NO_CONNECTION);
  // The value 3 is a valid Java ordinal that the test does not refer to by name. It shows that
  // codes cross by number.
  auto unnamed = java_enum<NativeHttpEngineCode>(static_cast<gen::http_engine_code>(3));
  auto empty = jnikit::String::to_java(env(), "");
  auto body = jnikit::String::to_java(env(), "{\"posts\":[]}");
  const char* on_success = "(Lcom/corvel/engine/foundation/HttpEngineCode;Ljava/lang/String;)V";

  // call_void returns the exception that the Java call threw, or an empty reference, so
  // EXPECT_FALSE here means that the call ended normally.
  EXPECT_FALSE(call_void(proxy.get(), "onSuccess", on_success, ok.get(), nullptr));
  EXPECT_FALSE(call_void(proxy.get(), "onSuccess", on_success, ok.get(), empty.get()));
  EXPECT_FALSE(call_void(proxy.get(), "onSuccess", on_success, unnamed.get(), body.get()));
  EXPECT_FALSE(call_void(proxy.get(), "onNetworkError",
                         "(Lcom/corvel/engine/foundation/HttpEngineCode;)V", no_connection.get()));
  // The numbers are the enum values: SUCCESS is 0 and NO_CONNECTION is 1. The first two entries
  // show that a null body and an empty body stay distinct.
  EXPECT_THAT(callback->calls, ElementsAre("success 0 absent", "success 0 []",
                                           "success 3 [{\"posts\":[]}]", "error 1"));

  // A null code is a kit assertion: the native operation is not called.
  auto thrown = call_void(proxy.get(), "onSuccess", on_success, nullptr, body.get());
  ASSERT_TRUE(thrown);
  EXPECT_EQ(class_name(thrown.get()), "java.lang.Error");
  // Still the four answers from above, which proves that the conversion failed before the callback
  // was reached.
  EXPECT_EQ(callback->calls.size(), 4u);
  call_void(proxy.get(), "destroy", "()V");
}

// The request the web connector hands to the app's HTTP service: the app
// answering twice through the callback object reaches the caller once.
TEST(Http, SecondAnswerFromTheAppIsDropped) {
  struct InlineRunner final : engine_foundation::SingleThreadTaskRunner {
    // Runs each closure at once on the calling thread, so the result can be checked straight after
    // the Java calls, with no waiting.
    void post(const std::function<void()>& closure) override { closure(); }
  };
  // The request is itself the callback object, so it can be converted to a Java proxy like any
  // other callback.
  auto request = std::make_shared<engine_foundation::HttpRequest>(std::make_shared<InlineRunner>());
  std::vector<std::string> delivered;
  // The lambda refers to the local list, which is fine here because the answers arrive while the
  // test is still running.
  request->set_completion([&](engine_foundation::HttpResponse r) {
    delivered.push_back(std::to_string(static_cast<int>(r.code)) + " " + r.body);
  });
  auto proxy = NativeHttpCallback::to_java(env(), request);
  auto ok = java_enum<NativeHttpEngineCode>(gen::http_engine_code::SUCCESS);
  auto no_connection = java_enum<NativeHttpEngineCode>(gen::http_engine_code::NO_CONNECTION);
  auto body = jnikit::String::to_java(env(), "first");
  auto again = jnikit::String::to_java(env(), "second");
  const char* on_success = "(Lcom/corvel/engine/foundation/HttpEngineCode;Ljava/lang/String;)V";
  EXPECT_FALSE(call_void(proxy.get(), "onSuccess", on_success, ok.get(), body.get()));
  // Two further answers follow the first, one success and one error. Both calls return to Java
  // without an exception, yet neither adds an entry.
  EXPECT_FALSE(call_void(proxy.get(), "onSuccess", on_success, ok.get(), again.get()));
  EXPECT_FALSE(call_void(proxy.get(), "onNetworkError",
                         "(Lcom/corvel/engine/foundation/HttpEngineCode;)V", no_connection.get()));
  EXPECT_THAT(delivered, ElementsAre("0 first"));
  call_void(proxy.get(), "destroy", "()V");
}

TEST(ThreadLauncher, StartsNamedAndUnnamedJavaThreadsThatRunTheTask) {
  auto java_launcher = make("RecordingThreadLauncher");
  auto launcher = NativeThreadLauncher::to_native(env(), java_launcher.get());
  auto task = std::make_shared<CountingTask>();
  launcher->start_thread(std::string("feed_posts_adapter_bg_event_loop"), task);
  // The absent name reaches Java as null, and the fake records it as the text "null". The same
  // task is started twice, so the expected run count is 2.
  launcher->start_thread(gen::nullopt, task);
  // Waits for the started threads to finish; without it the count could be read before they have
  // run.
  EXPECT_FALSE(call_void(java_launcher.get(), "joinAll", "()V"));
  EXPECT_EQ(task->runs.load(), 2);
  EXPECT_THAT(list_texts(java_launcher.get(), "names"),
              ElementsAre("feed_posts_adapter_bg_event_loop", "null"));
}

TEST(EventLoop, PostedTasksRunOnTheLoopsThread) {
  auto java_loop = make("ExecutorEventLoop");
  auto loop = NativeEventLoop::to_native(env(), java_loop.get());
  auto task = std::make_shared<CountingTask>();
  // Each post passes the same native task, and each must lead to one run, even though one Java
  // proxy stands for all three.
  for (int i = 0; i < 3; ++i) loop->post(task);
  jmethodID wait = method_id(java_loop.get(), "shutdownAndWait", "()Z");
  // Stops the loop and waits for the queued tasks. The result tells whether they finished, so it
  // is checked apart from the run count.
  const jboolean finished = env()->CallBooleanMethod(java_loop.get(), wait);
  check();
  EXPECT_TRUE(finished);
  EXPECT_EQ(task->runs.load(), 3);
}

TEST(CredentialsProvider, CredentialsMapCrossesAsAbsentEmptyOrCopied) {
  auto java_provider = make("FakeCredentialsProvider");
  auto provider = NativeCredentialsProvider::to_native(env(), java_provider.get());
  using Map = std::unordered_map<std::string, std::string>;
  const char* map_field = "Ljava/util/HashMap;";

  // The fake's map starts as null, which must come back as absent and not as an empty map.
  EXPECT_FALSE(provider->get_credentials_if_exist());

  set_field(java_provider.get(), "credentials", map_field, hash_map({}).get());
  // An existing map with no entries gives a present optional holding an empty map, the second of
  // the three cases.
  auto empty = provider->get_credentials_if_exist();
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  // A value with a non-ASCII character checks that text is converted as text in both directions.
  // The temporary map is held until the call ends, and the Java field then keeps it alive.
  set_field(java_provider.get(), "credentials", map_field,
            hash_map({{"access_token", "t\xC3\xB6ken"}, {"user_id", "42"}}).get());
  // The maps are compared by content, so the iteration order of the Java map does not matter.
  EXPECT_EQ(provider->get_credentials_if_exist(),
            (gen::optional<Map>(Map{{"access_token", "t\xC3\xB6ken"}, {"user_id", "42"}})));
}

TEST(CredentialsProvider, AuthenticationRequestAndItsAnswer) {
  auto java_provider = make("FakeCredentialsProvider");
  auto provider = NativeCredentialsProvider::to_native(env(), java_provider.get());
  auto callback = std::make_shared<RecordingCredentialsCallback>();
  provider->authenticate_and_fetch_credentials(
      callback, gen::authentication_request_reason::MISSING_CREDENTIALS);

  auto reasons = list_field(java_provider.get(), "reasons");
  ASSERT_EQ(reasons.size(), 1u);
  // The reason is converted back from the object that Java stored, so the check covers both
  // directions of the enum conversion.
  EXPECT_EQ(NativeAuthenticationRequestReason::to_native(env(), reasons[0].get()),
            gen::authentication_request_reason::MISSING_CREDENTIALS);
  auto callbacks = list_field(java_provider.get(), "callbacks");
  ASSERT_EQ(callbacks.size(), 1u);

  const char* answer =
      "(Ljava/util/HashMap;Lcom/corvel/engine/foundation/CredentialsRequestStatus;)V";
  auto success =
      java_enum<NativeCredentialsRequestStatus>(gen::credentials_request_status::SUCCESS);
  auto failed =
      java_enum<NativeCredentialsRequestStatus>(static_cast<gen::credentials_request_status>(2));
  // The three answers pair a map with success, null with success and null with status 2. The
  // middle one shows that a missing map is passed on as it is, and is not taken for a failure.
  EXPECT_FALSE(call_void(callbacks[0].get(), "onFetchingCredentials", answer,
                         hash_map({{"k", "v"}}).get(), success.get()));
  EXPECT_FALSE(
      call_void(callbacks[0].get(), "onFetchingCredentials", answer, nullptr, success.get()));
  EXPECT_FALSE(
      call_void(callbacks[0].get(), "onFetchingCredentials", answer, nullptr, failed.get()));
  // The statuses are plain ordinals, 0 for SUCCESS and 2 for the value cast above.
  EXPECT_THAT(callback->statuses, ElementsAre(0, 0, 2));
  ASSERT_EQ(callback->received.size(), 3u);
  using Map = std::unordered_map<std::string, std::string>;
  EXPECT_EQ(callback->received[0], gen::optional<Map>(Map{{"k", "v"}}));
  EXPECT_FALSE(callback->received[1]);
  EXPECT_FALSE(callback->received[2]);

  // Here the status is null too. The map may be missing but the status may not, so the call throws
  // and the list of answers stays at three.
  auto thrown = call_void(callbacks[0].get(), "onFetchingCredentials", answer, nullptr, nullptr);
  ASSERT_TRUE(thrown);
  EXPECT_EQ(class_name(thrown.get()), "java.lang.Error");
  EXPECT_EQ(callback->statuses.size(), 3u);
  call_void(callbacks[0].get(), "destroy", "()V");
}

TEST(Reachability, RegistrationAndRemovalSeeTheSameIdentifierObject) {
  auto java_reachability = make("RecordingReachability");
  auto reachability = NativeReachability::to_native(env(), java_reachability.get());
  auto identifier = std::make_shared<FakeIdentifier>("adapter-1");
  auto callback = std::make_shared<RecordingReachabilityCallback>();
  // Registers with an event whose value is 1, so a conversion that always gave the first constant
  // would be noticed.
  reachability->register_for_event_if_necessary(static_cast<gen::reachability_event>(1), callback,
                                                identifier);
  reachability->unregister_from_event(identifier);
  EXPECT_TRUE(reachability->is_reachability_supported());
  jfieldID supported = field_id(java_reachability.get(), "supported", "Z");
  // Changes the Java field between two calls, to show that the answer is asked of Java each time
  // and not kept from the first call.
  env()->SetBooleanField(java_reachability.get(), supported, JNI_FALSE);
  EXPECT_FALSE(reachability->is_reachability_supported());

  auto registered = list_field(java_reachability.get(), "registered");
  auto unregistered = list_field(java_reachability.get(), "unregistered");
  ASSERT_EQ(registered.size(), 1u);
  ASSERT_EQ(unregistered.size(), 1u);
  // The service needs one Java object for both calls to match a removal to its registration. The
  // local identifier pointer also keeps the native side alive between them.
  EXPECT_TRUE(env()->IsSameObject(registered[0].get(), unregistered[0].get()));
  auto events = list_field(java_reachability.get(), "events");
  EXPECT_EQ(NativeReachabilityEvent::to_native(env(), events[0].get()),
            static_cast<gen::reachability_event>(1));

  // The app answers through the callback's proxy.
  auto callbacks = list_field(java_reachability.get(), "callbacks");
  auto unreachable = java_enum<NativeReachabilityEvent>(static_cast<gen::reachability_event>(1));
  auto failed = java_enum<NativeReachabilityError>(static_cast<gen::reachability_error>(1));
  // Sends back the identifier that Java received at registration, so it makes a full round trip.
  EXPECT_FALSE(
      call_void(callbacks[0].get(), "onSuccess",
                "(Lcom/corvel/engine/foundation/ReachabilityEvent;Lcom/corvel/engine/foundation/"
                "UniqueObjectIdentifier;)V",
                unreachable.get(), registered[0].get()));
  EXPECT_FALSE(call_void(callbacks[0].get(), "onError",
                         "(Lcom/corvel/engine/foundation/ReachabilityError;)V", failed.get()));
  EXPECT_THAT(callback->calls, ElementsAre("success 1", "error 1"));
  // The callback must get the original native object, which a comparison of shared pointers
  // proves.
  EXPECT_EQ(callback->identifiers[0], identifier);
}

TEST(UniqueObjectIdentifier, IsEqualsTakesOnlyItsOwnProxyClass) {
  auto identifier = std::make_shared<FakeIdentifier>("id-\xE2\x82\xAC");
  auto proxy = NativeUniqueObjectIdentifier::to_java(env(), identifier);
  // A Java class that implements the interface without being the native proxy. It has no native
  // object behind it to convert to.
  auto foreign = make("ForeignIdentifier");
  jmethodID is_equals = method_id(proxy.get(), "isEquals",
                                  "(Lcom/corvel/engine/foundation/UniqueObjectIdentifier;)Z");

  // Called directly through JNI because call_void does not give a return value. Each call is
  // followed by a check before the next JNI call is made.
  const jboolean with_itself = env()->CallBooleanMethod(proxy.get(), is_equals, proxy.get());
  check();
  const jboolean with_null = env()->CallBooleanMethod(proxy.get(), is_equals, nullptr);
  check();
  const jboolean with_foreign = env()->CallBooleanMethod(proxy.get(), is_equals, foreign.get());
  check();
  EXPECT_TRUE(with_itself);
  EXPECT_FALSE(with_null);
  EXPECT_FALSE(with_foreign);
  // The recorded arguments show what native code saw: its own address for the proxy, and an empty
  // pointer both for null and for the foreign object. The false results therefore come from the
  // comparison, not from an exception.
  EXPECT_THAT(identifier->compared, ElementsAre(identifier.get(), nullptr, nullptr));
  EXPECT_EQ(NativeUniqueObjectIdentifier::to_native(env(), foreign.get()), nullptr);

  jmethodID as_string = method_id(proxy.get(), "asString", "()Ljava/lang/String;");
  LocalRef<jstring> text(env(),
                         static_cast<jstring>(env()->CallObjectMethod(proxy.get(), as_string)));
  check();
  // The identifier's text ends in a character of three UTF-8 bytes, so a conversion that works
  // only for ASCII would fail here.
  EXPECT_EQ(jnikit::String::to_native(env(), text.get()), "id-\xE2\x82\xAC");
  call_void(proxy.get(), "destroy", "()V");
}

TEST(Scheduler, PassesBothValuesInOrderAndWrapsTheHandler) {
  auto java_scheduler = make("FakeScheduler");
  auto scheduler = NativeScheduler::to_native(env(), java_scheduler.get());
  auto task = std::make_shared<CountingTask>();
  // No handler is set in the fake yet, so Java returns null and the result is empty. The request
  // is still recorded and is the first entry checked below.
  EXPECT_EQ(scheduler->get_bg_thread_scheduled_task_handler(task, 1, 2), nullptr);

  auto java_handler = make("RecordingScheduledTaskHandler");
  set_field(java_scheduler.get(), "handler", "Lcom/corvel/engine/foundation/ScheduledTaskHandler;",
            java_handler.get());
  // The extreme values show that neither number is narrowed to 32 bits or swapped with the other
  // on the way to Java.
  auto handler = scheduler->get_ui_thread_scheduled_task_handler(
      task, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  ASSERT_NE(handler, nullptr);
  // These calls go through the handler's own proxy, which must stay usable after the scheduler
  // call that produced it has returned and closed its local frame.
  handler->start();
  handler->update_interval_in_millisec(250);
  handler->stop();
  EXPECT_THAT(list_texts(java_handler.get(), "calls"),
              ElementsAre("start", "interval 250", "stop"));
  EXPECT_THAT(list_texts(java_scheduler.get(), "requests"),
              ElementsAre("bg|1|2", "ui|-9223372036854775808|9223372036854775807"));
  auto tasks = list_field(java_scheduler.get(), "tasks");
  // Index 1 is the second request, the one for the UI thread. The stored Java proxy leads back to
  // the same native task.
  EXPECT_EQ(NativeAsyncTask::to_native(env(), tasks[1].get()), task);
}

TEST(IoModelAndEnvironment, ResultsConvertAndNullStringsAreKitAssertions) {
  auto cache = jnikit::String::to_java(env(), "/data/cache");
  auto files = jnikit::String::to_java(env(), "/data/files");
  auto java_io =
      make("FakeIoModel", "(Ljava/lang/String;Ljava/lang/String;)V", cache.get(), files.get());
  auto io = NativeIoModel::to_native(env(), java_io.get());
  EXPECT_EQ(io->get_application_cache_path(), "/data/cache");
  EXPECT_EQ(io->get_application_permanent_path(), "/data/files");
  // Clears the path in the live fake; the existing proxy sees the change because it asks Java on
  // each call.
  set_field(java_io.get(), "cachePath", "Ljava/lang/String;", nullptr);
  auto null_path = expect_jni_exception([&] { io->get_application_cache_path(); });
  EXPECT_EQ(class_name(null_path.java_exception()), "java.lang.Error");
  // The assertion message starts with the kit's name, then a place in parentheses, then the
  // condition that failed. The pattern leaves the place open, so moving the code does not break
  // the test.
  EXPECT_THAT(message_of(null_path.java_exception()),
              testing::MatchesRegex("jnikit \\(.*\\): jstr"));

  // Width and height differ, 1080 and 1920, so a mix-up of the two getters would fail the checks.
  auto screen = make("FakeDeviceInfoProvider", "(II)V", 1080, 1920);
  auto locale = jnikit::String::to_java(env(), "pt_BR");
  auto java_config = make("FakeEnvironmentVariableConfiguration",
                          "(Ljava/lang/String;Lcom/corvel/engine/foundation/DeviceInfoProvider;)V",
                          locale.get(), screen.get());
  auto config = NativeEnvironmentVariableConfiguration::to_native(env(), java_config.get());
  EXPECT_EQ(config->get_platform(), gen::platform_type::ANDROID_PLATFORM);
  EXPECT_EQ(config->get_locale_name(), "pt_BR");
  auto device = config->get_device_info_provider();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->get_screen_width_pixels(), 1080);
  EXPECT_EQ(device->get_screen_height_pixels(), 1920);

  // Sets all three settings to null at once. Each getter is then checked alone, as they do not
  // share an outcome: the string and the enum throw, while the service pointer is just empty.
  set_field(java_config.get(), "localeName", "Ljava/lang/String;", nullptr);
  set_field(java_config.get(), "platform", "Lcom/corvel/engine/foundation/PlatformType;", nullptr);
  set_field(java_config.get(), "deviceInfoProvider",
            "Lcom/corvel/engine/foundation/DeviceInfoProvider;", nullptr);
  EXPECT_THAT(message_of(expect_jni_exception([&] { config->get_locale_name(); }).java_exception()),
              EndsWith(": jstr"));
  EXPECT_EQ(class_name(expect_jni_exception([&] { config->get_platform(); }).java_exception()),
            "java.lang.Error");
  EXPECT_EQ(config->get_device_info_provider(), nullptr);
}

TEST(Logging, LoggerOutputGetsTagAndMessageAndLoggerNativesReachTheNativeLogger) {
  auto java_output = make("RecordingLoggerOutput");
  auto output = NativeLoggerOutput::to_native(env(), java_output.get());
  output->d("Feed", "one");
  output->e("Feed", "two");
  // The last letter is written as \x65 because a hex escape takes in every hex digit that follows.
  // A plain e after \xA9 would be read as part of that escape.
  output->i("Feed", "thr\xC3\xA9\x65");
  // An empty message and an empty tag must reach Java as empty strings. The recorded lines show
  // them as "v|Feed|" and "w||five".
  output->v("Feed", "");
  output->w("", "five");
  EXPECT_THAT(
      list_texts(java_output.get(), "lines"),
      ElementsAre("d|Feed|one", "e|Feed|two", "i|Feed|thr\xC3\xA9\x65", "v|Feed|", "w||five"));

  auto logger = std::make_shared<RecordingLogger>();
  auto proxy = NativeLogger::to_java(env(), logger);
  // This character takes four bytes in UTF-8 and two char units in a Java string, so it checks
  // that the conversion handles surrogate pairs both ways.
  auto message = jnikit::String::to_java(env(), "app \xF0\x9F\x98\x80");
  // The level doubles as the Java method name, so the loop tests each native with the same
  // message, and the prefix in the recorded line shows which one was reached.
  for (const char* level : {"d", "e", "i", "v", "w"}) {
    EXPECT_FALSE(call_void(proxy.get(), level, "(Ljava/lang/String;)V", message.get()));
  }
  EXPECT_THAT(logger->lines, ElementsAre("d app \xF0\x9F\x98\x80", "e app \xF0\x9F\x98\x80",
                                         "i app \xF0\x9F\x98\x80", "v app \xF0\x9F\x98\x80",
                                         "w app \xF0\x9F\x98\x80"));
  // A null message is refused during conversion, after the recorded lines were compared, and the
  // error comes back to Java.
  auto thrown = call_void(proxy.get(), "d", "(Ljava/lang/String;)V", nullptr);
  ASSERT_TRUE(thrown);
  EXPECT_THAT(message_of(thrown.get()), EndsWith(": jstr"));
  call_void(proxy.get(), "destroy", "()V");
}

// --- Platform information from the app ---------------------------------------------

TEST(PlatformInformation, AppConfigurationIsStoredAndItsScreenChoosesTheMediaSizes) {
  using engine_foundation::PlatformInfo;
  const char* signature = "(Ljava/lang/String;Lcom/corvel/engine/foundation/DeviceInfoProvider;)V";
  auto screen = make("FakeDeviceInfoProvider", "(II)V", 480, 1920);
  auto locale = jnikit::String::to_java(env(), "sv_SE");
  auto java_config =
      make("FakeEnvironmentVariableConfiguration", signature, locale.get(), screen.get());
  auto config = NativeEnvironmentVariableConfiguration::to_native(env(), java_config.get());

  // Done before the configuration is stored, so that the sizes checked below belong to this 480 by
  // 1920 screen and not to an earlier one.
  engine_foundation::reset_media_sizes_for_testing();
  PlatformInfo::set_environment_configuration(config);
  EXPECT_EQ(PlatformInfo::get_locale_name(), "sv_SE");
  // The stored provider is the screen's JavaProxy: converting the screen
  // again gives it while the record holds it.
  EXPECT_EQ(PlatformInfo::get_device_info_provider(),
            NativeDeviceInfoProvider::to_native(env(), screen.get()));
  EXPECT_EQ(engine_foundation::sticker_size(), 86);
  EXPECT_EQ(engine_foundation::background_size(), 1920);

  // The provider is stored before the locale is asked for: a null locale
  // fails the call after the new provider is in place.
  auto other_screen = make("FakeDeviceInfoProvider", "(II)V", 1080, 1280);
  set_field(java_config.get(), "deviceInfoProvider",
            "Lcom/corvel/engine/foundation/DeviceInfoProvider;", other_screen.get());
  set_field(java_config.get(), "localeName", "Ljava/lang/String;", nullptr);
  // The same configuration proxy is used again. It now gives the second screen, and then fails on
  // the locale.
  auto failed = expect_jni_exception([&] { PlatformInfo::set_environment_configuration(config); });
  EXPECT_THAT(message_of(failed.java_exception()), EndsWith(": jstr"));
  EXPECT_EQ(PlatformInfo::get_locale_name(), "sv_SE");
  EXPECT_EQ(PlatformInfo::get_device_info_provider()->get_screen_width_pixels(), 1080);
  // The record keeps the app's provider to the end of the process: the
  // static destructors release it on this thread, attached, with the VM
  // still running (as when the app's runtime exits the process itself).
}

// --- Exceptions ---------------------------------------------------------------

TEST(Exceptions, JavaExceptionReachesTheNativeCallerAndGoesBackToJavaAsTheSameObject) {
  auto java_output = make("RecordingLoggerOutput");
  auto failure = new_exception("java/lang/IllegalStateException", "output closed");
  // From now on the fake throws this object when a line is logged.
  set_field(java_output.get(), "failWith", "Ljava/lang/RuntimeException;", failure.get());
  auto output = NativeLoggerOutput::to_native(env(), java_output.get());

  auto caught = expect_jni_exception([&] { output->e("Feed", "lost"); });
  // The native exception carries the original Java object, not a copy or a wrapper, so its type,
  // message and stack trace are kept.
  EXPECT_TRUE(env()->IsSameObject(caught.java_exception(), failure.get()));

  auto callback = std::make_shared<RecordingHttpCallback>();
  // Sets up the nested path: Java calls the native callback, the callback logs through a Java
  // object, and that object throws.
  callback->log_through = output;
  auto proxy = NativeHttpCallback::to_java(env(), callback);
  auto ok = java_enum<NativeHttpEngineCode>(gen::http_engine_code::SUCCESS);
  auto thrown = call_void(proxy.get(), "onSuccess",
                          "(Lcom/corvel/engine/foundation/HttpEngineCode;Ljava/lang/String;)V",
                          ok.get(), nullptr);
  ASSERT_TRUE(thrown);
  // The exception passed from Java to native code and back out to Java. Getting the same object
  // shows that the translation rethrows it and does not make a new RuntimeException.
  EXPECT_TRUE(env()->IsSameObject(thrown.get(), failure.get()));
  call_void(proxy.get(), "destroy", "()V");
}

TEST(Exceptions, NativeExceptionsBecomeRuntimeExceptionsAndTheNativeReturnsZero) {
  auto identifier = std::make_shared<FakeIdentifier>("x");
  auto proxy = NativeUniqueObjectIdentifier::to_java(env(), identifier);
  jmethodID as_string = method_id(proxy.get(), "asString", "()Ljava/lang/String;");
  jmethodID is_equals = method_id(proxy.get(), "isEquals",
                                  "(Lcom/corvel/engine/foundation/UniqueObjectIdentifier;)Z");

  identifier->fail = true;
  // Called without a helper, as the test needs both the returned reference and the pending
  // exception.
  LocalRef<jstring> text(env(),
                         static_cast<jstring>(env()->CallObjectMethod(proxy.get(), as_string)));
  LocalRef<jthrowable> thrown(env(), env()->ExceptionOccurred());
  // The exception must be cleared before the checks go on, because most JNI functions may not be
  // called while one is pending.
  env()->ExceptionClear();
  EXPECT_FALSE(text);
  ASSERT_TRUE(thrown);
  EXPECT_EQ(class_name(thrown.get()), "java.lang.RuntimeException");
  EXPECT_EQ(message_of(thrown.get()), "identifier gone");

  const jboolean equal = env()->CallBooleanMethod(proxy.get(), is_equals, proxy.get());
  LocalRef<jthrowable> thrown_again(env(), env()->ExceptionOccurred());
  env()->ExceptionClear();
  // The false result only fills the return value. The exception tells the caller that no
  // comparison result exists.
  EXPECT_FALSE(equal);
  ASSERT_TRUE(thrown_again);
  EXPECT_EQ(message_of(thrown_again.get()), "identifier gone");

  // Switches from a std::exception to the thrown int. There is no message to carry over in that
  // case, so a fixed text is expected.
  identifier->fail = false;
  identifier->fail_oddly = true;
  LocalRef<jstring> odd(env(),
                        static_cast<jstring>(env()->CallObjectMethod(proxy.get(), as_string)));
  LocalRef<jthrowable> thrown_oddly(env(), env()->ExceptionOccurred());
  env()->ExceptionClear();
  ASSERT_TRUE(thrown_oddly);
  EXPECT_EQ(class_name(thrown_oddly.get()), "java.lang.RuntimeException");
  EXPECT_EQ(message_of(thrown_oddly.get()), "jnikit: unknown native exception");
  call_void(proxy.get(), "destroy", "()V");
}

TEST(Exceptions, NativeCalledWithNativeRefZeroIsAKitAssertion) {
  // Passes zero as the handle, directly from C++. The check must refuse it before it is used as a
  // pointer, and must report a Java exception instead of ending the process.
  Java_com_corvel_engine_foundation_AsyncTask_00024CppProxy_native_1execute(env(), nullptr, 0);
  LocalRef<jthrowable> thrown(env(), env()->ExceptionOccurred());
  env()->ExceptionClear();
  ASSERT_TRUE(thrown);
  EXPECT_EQ(class_name(thrown.get()), "java.lang.Error");
  EXPECT_THAT(message_of(thrown.get()), EndsWith(": ref != 0"));
}

// --- Enums and the Error record -------------------------------------------------

template <class Binding>
void expect_round_trips(const char* name, int constants) {
  using E = typename Binding::CppType;
  // Goes through each ordinal in both directions: the Java constant must have ordinal i, and
  // converting it back must give i again.
  for (int i = 0; i < constants; ++i) {
    auto j = Binding::to_java(env(), static_cast<E>(i));
    // The name and number are printed on failure, as the same function is run for several enums.
    ASSERT_TRUE(j) << name << " " << i;
    jmethodID ordinal = method_id(j.get(), "ordinal", "()I");
    const jint value = env()->CallIntMethod(j.get(), ordinal);
    check();
    EXPECT_EQ(value, i) << name;
    EXPECT_EQ(static_cast<int>(Binding::to_native(env(), j.get())), i) << name;
  }
  // One past the last constant must throw. With 3 constants, ordinals 0 to 2 convert and 3 does
  // not, so this also fails when Java has more constants than the caller stated.
  auto beyond = expect_jni_exception([&] { Binding::to_java(env(), static_cast<E>(constants)); });
  EXPECT_EQ(class_name(beyond.java_exception()), "java.lang.ArrayIndexOutOfBoundsException")
      << name;
  auto null_object = expect_jni_exception([&] { Binding::to_native(env(), nullptr); });
  EXPECT_EQ(class_name(null_object.java_exception()), "java.lang.Error") << name;
}

TEST(Enums, ConvertByOrdinalBothWays) {
  // Each number is the count of constants in the Java enum, and has to be raised here when a
  // constant is added there.
  expect_round_trips<NativePlatformType>("PlatformType", 3);
  expect_round_trips<NativeAuthenticationRequestReason>("AuthenticationRequestReason", 4);
  expect_round_trips<NativeCredentialsRequestStatus>("CredentialsRequestStatus", 3);
  expect_round_trips<NativeHttpEngineCode>("HttpEngineCode", 4);
  expect_round_trips<NativeReachabilityEvent>("ReachabilityEvent", 2);
  expect_round_trips<NativeReachabilityError>("ReachabilityError", 2);
}

TEST(ErrorRecord, CrossesFieldByField) {
  // Covers zero, an ordinary code, a negative one and the largest 32-bit value, so a lost sign or
  // a narrower type would show.
  for (int32_t code : {0, 1002, -1, std::numeric_limits<int32_t>::max()}) {
    auto j = NativeError::to_java(env(), gen::Error(code));
    ASSERT_TRUE(j);
    EXPECT_EQ(class_name(j.get()), "com.corvel.engine.foundation.Error");
    // Reads the Java field directly, so the first half of the trip is checked without relying on
    // to_native.
    const jint field = env()->GetIntField(j.get(), field_id(j.get(), "mErrorCode", "I"));
    check();
    EXPECT_EQ(field, code);
    EXPECT_EQ(NativeError::to_native(env(), j.get()), gen::Error(code));
  }
  EXPECT_FALSE(jnikit::Optional<NativeError>::to_java(env(), gen::nullopt));
  // Code 0 is a real error record, not an absent one: it gives an object, while an empty optional
  // gives null.
  EXPECT_TRUE(jnikit::Optional<NativeError>::to_java(env(), gen::Error(0)));
  EXPECT_EQ(class_name(expect_jni_exception([&] {
                         NativeError::to_native(env(), nullptr);
                       }).java_exception()),
            "java.lang.Error");
}

// --- The native-object cache and nativeDestroy -----------------------------------

TEST(NativeObjectCache, SameNativeObjectGivesTheSameJavaObjectAndBack) {
  auto task = std::make_shared<CountingTask>();
  // Null stays null in both directions, and no proxy is made for it.
  EXPECT_FALSE(NativeAsyncTask::to_java(env(), nullptr));
  EXPECT_EQ(NativeAsyncTask::to_native(env(), nullptr), nullptr);
  auto first = NativeAsyncTask::to_java(env(), task);
  auto second = NativeAsyncTask::to_java(env(), task);
  EXPECT_TRUE(env()->IsSameObject(first.get(), second.get()));
  EXPECT_EQ(NativeAsyncTask::to_native(env(), first.get()), task);
  EXPECT_FALSE(call_void(first.get(), "execute", "()V"));
  EXPECT_EQ(task->runs.load(), 1);
  // Another native object, another proxy.
  auto other = NativeAsyncTask::to_java(env(), std::make_shared<CountingTask>());
  EXPECT_FALSE(env()->IsSameObject(first.get(), other.get()));
  call_void(first.get(), "destroy", "()V");
  call_void(other.get(), "destroy", "()V");
}

TEST(NativeObjectCache, ConcurrentConversionsFromAttachedThreadsShareOneJavaObject) {
  // Repeats the race with a new task each time, since one round might happen to run the threads
  // one after another.
  for (int round = 0; round < 20; ++round) {
    auto task = std::make_shared<CountingTask>();
    constexpr int kThreads = 8;
    std::vector<jnikit::GlobalRef<jobject>> results(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        JNIEnv* e = jvmtest::env();
        // Each thread counts itself in and then spins until all 8 are ready, so that the
        // conversions start as close together as possible.
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        auto proxy = NativeAsyncTask::to_java(e, task);
        // A local reference is valid only in its own thread, so the result is kept as a global
        // one. Each thread writes its own slot of a vector sized beforehand, which needs no lock.
        results[i] = jnikit::GlobalRef<jobject>(e, proxy.get());
        // Deletes the local reference while the thread is still attached; after the detach its
        // environment can no longer be used.
        proxy.reset();
        jvmtest::vm()->DetachCurrentThread();
      });
    }
    // The slots may be read only after all threads have been joined.
    for (auto& t : threads) t.join();
    for (const auto& r : results)
      EXPECT_TRUE(env()->IsSameObject(r.get(), results[0].get())) << round;
    call_void(results[0].get(), "destroy", "()V");
  }
}

TEST(NativeDestroy, ReleasesTheNativeOwnerAndZeroDoesNothing) {
  // Zero stands for no handle, so destroying it is harmless, unlike a call on the object through a
  // zero handle, which throws.
  Java_com_corvel_engine_foundation_AsyncTask_00024CppProxy_nativeDestroy(env(), nullptr, 0);
  EXPECT_FALSE(env()->ExceptionCheck());

  auto task = std::make_shared<CountingTask>();
  std::weak_ptr<CountingTask> weak = task;
  auto proxy = NativeAsyncTask::to_java(env(), task);
  // Drops the test's own owner, so that the proxy alone decides how long the task lives.
  task.reset();
  EXPECT_FALSE(weak.expired());  // Java's proxy still owns it
  EXPECT_FALSE(call_void(proxy.get(), "destroy", "()V"));
  EXPECT_TRUE(weak.expired());
}

TEST(NativeDestroy, DestroyedProxyIsNeverHandedOutAgain) {
  auto task = std::make_shared<CountingTask>();
  auto destroyed = NativeAsyncTask::to_java(env(), task);
  // The Java object stays reachable through the local reference, so only the explicit destroy can
  // have removed it from the cache.
  EXPECT_FALSE(call_void(destroyed.get(), "destroy", "()V"));
  // `destroyed` is still reachable: its cache entry must not survive it.
  auto fresh = NativeAsyncTask::to_java(env(), task);
  EXPECT_FALSE(env()->IsSameObject(fresh.get(), destroyed.get()));
  // Runs the task through the new proxy, to show that it has a working handle of its own and that
  // destroying the first one did not harm the task.
  EXPECT_FALSE(call_void(fresh.get(), "execute", "()V"));
  EXPECT_EQ(task->runs.load(), 1);
  call_void(fresh.get(), "destroy", "()V");
}

TEST(NativeDestroy, LateDestroyOfACollectedProxyKeepsTheNewerProxysEntry) {
  auto task = std::make_shared<CountingTask>();
  auto old_proxy = NativeAsyncTask::to_java(env(), task);
  // Read while the proxy still exists, since a collected object can no longer be asked for it.
  const jlong old_ref = native_ref(old_proxy.get());
  auto weak = weak_reference(old_proxy.get());
  // Removes the last strong reference held here; only the weak one is left to observe the
  // collection.
  old_proxy.reset();
  ASSERT_TRUE(collected(weak.get()));

  // The task now has a second proxy in the cache, while the handle of the first has not yet been
  // released.
  auto newer = NativeAsyncTask::to_java(env(), task);
  // The app releases the collected proxy's handle afterwards.
  Java_com_corvel_engine_foundation_AsyncTask_00024CppProxy_nativeDestroy(env(), nullptr, old_ref);
  // Releasing the old handle must remove only an entry of its own. If it removed the newer one,
  // this conversion would create a third proxy and the identity check would fail.
  auto again = NativeAsyncTask::to_java(env(), task);
  EXPECT_TRUE(env()->IsSameObject(again.get(), newer.get()));
  call_void(newer.get(), "destroy", "()V");
}

TEST(NativeDestroy, NativeObjectIsReleasedAfterTheCachesMutex) {
  // The task's destructor uses the native-object cache, as a destructor that
  // waits for a thread converting objects would; under the cache's mutex
  // this would never return.
  std::atomic<bool> destructor_done{false};
  // The hook uses this second task by reference, so it is declared first and outlives the first
  // one.
  auto other = std::make_shared<CountingTask>();
  auto task = std::make_shared<CountingTask>([&] {
    JNIEnv* e = jvmtest::env();
    // A separate thread makes the lock matter: if the destructor ran with the cache's mutex held,
    // this thread would wait for the mutex while the destructor waits for the thread.
    std::thread([&] {
      JNIEnv* t = jvmtest::env();
      {
        // The inner block ends the proxy's local reference before the thread detaches.
        auto proxy = NativeAsyncTask::to_java(t, other);
        Java_com_corvel_engine_foundation_AsyncTask_00024CppProxy_nativeDestroy(
            t, proxy.get(), native_ref(proxy.get()));
      }
      jvmtest::vm()->DetachCurrentThread();
    }).join();
    (void)e;
    destructor_done = true;
  });
  auto proxy = NativeAsyncTask::to_java(env(), task);
  // Leaves the Java proxy as the last owner, so the destroy call below is what runs the task's
  // destructor and its hook.
  task.reset();
  EXPECT_FALSE(call_void(proxy.get(), "destroy", "()V"));
  // Reaching this line at all already shows that there was no deadlock; the flag adds that the
  // hook really ran to its end.
  EXPECT_TRUE(destructor_done.load());
}

// --- Deployment flag --------------------------------------------------------------

TEST(DeploymentVariables, StaticNativesSetAndReadTheProcessFlag) {
  auto clazz = find("com/corvel/engine/foundation/DeploymentVariables");
  jmethodID get = env()->GetStaticMethodID(clazz.get(), "getIsProduction", "()Z");
  jmethodID set = env()->GetStaticMethodID(clazz.get(), "setIsProduction", "(Z)V");
  // Sets a known value first, because the flag belongs to the process and may have been changed
  // before this test.
  env()->CallStaticVoidMethod(clazz.get(), set, JNI_FALSE);
  check();
  const jboolean after_false = env()->CallStaticBooleanMethod(clazz.get(), get);
  check();
  EXPECT_FALSE(after_false);
  EXPECT_FALSE(gen::DeploymentVariables::get_is_production());
  // Passes 2, which is neither JNI_FALSE nor JNI_TRUE, to check that a nonzero jboolean is read
  // back as true. The flag stays true after the test.
  env()->CallStaticVoidMethod(clazz.get(), set, static_cast<jboolean>(2));
  check();
  const jboolean after_nonzero = env()->CallStaticBooleanMethod(clazz.get(), get);
  check();
  EXPECT_TRUE(after_nonzero);
  EXPECT_TRUE(gen::DeploymentVariables::get_is_production());

  // The deployment variables object itself crosses as a proxy with only
  // nativeDestroy.
  class Variables : public gen::DeploymentVariables {};
  // No native pointer is kept, so the proxy is the only owner and destroy releases the object.
  auto proxy = NativeDeploymentVariables::to_java(env(), std::make_shared<Variables>());
  EXPECT_EQ(class_name(proxy.get()), "com.corvel.engine.foundation.DeploymentVariables$CppProxy");
  EXPECT_FALSE(call_void(proxy.get(), "destroy", "()V"));
}

}  // namespace
