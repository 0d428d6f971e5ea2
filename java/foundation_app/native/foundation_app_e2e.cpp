// The native side of FoundationEndToEnd: drives foundation_core over the JNI
// bindings of the app's Java objects. Each native waits (bounded) for the
// results it starts and returns them as text for the Java side to compare.
#include <jni.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine_foundation/credentials_provider.h"
#include "engine_foundation/event_loop_cpp.h"
#include "engine_foundation/event_loop_ref.h"
#include "engine_foundation/http_impl.h"
#include "engine_foundation/web_connector.h"
#include "engine_foundation_jni/native_credentials_provider.h"
#include "engine_foundation_jni/native_event_loop.h"
#include "engine_foundation_jni/native_http.h"
#include "engine_foundation_jni/native_thread_launcher.h"
#include "jnikit/env.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"
#include "tidejson/parser.h"

namespace {

using engine_foundation::EventLoopCpp;

// Runs event loops and web requests for Java callers and hands back what happened as one string.
// Each native builds its C++ objects around the Java ones it is given, posts work or starts a
// request, then blocks on an Outcome that a closure or callback fills, usually from another
// thread. State shared with closures sits behind shared_ptr, so a closure that runs after the wait
// has given up still finds it alive. This limit applies to each wait, not to a whole native call.
constexpr auto kWait = std::chrono::seconds(20);

// A value that one thread sets once and another waits for.
class Outcome {
 public:
  // The first value wins: later calls change nothing, so a callback that fires twice cannot alter
  // a result already read.
  void set(std::string value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!done_) {
      value_ = std::move(value);
      done_ = true;
      cv_.notify_all();
    }
  }
  // The predicate covers a value set before the wait began as well as spurious wakeups. A timeout
  // comes back as ordinary text, so callers tell it apart only by comparing strings.
  std::string wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!cv_.wait_for(lock, kWait, [this] { return done_; })) {
      return "timed out";
    }
    return value_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  std::string value_;
};

// The Java name of the calling thread (which must be attached).
std::string java_thread_name() {
  JNIEnv* env = jnikit::jniGetThreadEnv();
  jclass thread_class = env->FindClass("java/lang/Thread");
  jmethodID current = env->GetStaticMethodID(thread_class, "currentThread", "()Ljava/lang/Thread;");
  jmethodID get_name = env->GetMethodID(thread_class, "getName", "()Ljava/lang/String;");
  jobject thread = env->CallStaticObjectMethod(thread_class, current);
  jnikit::jniExceptionCheck(env);
  auto name = static_cast<jstring>(env->CallObjectMethod(thread, get_name));
  jnikit::jniExceptionCheck(env);
  std::string result = jnikit::String::to_native(env, name);
  // A loop thread can run many closures before it returns to Java, so the local references are
  // dropped here instead of piling up.
  env->DeleteLocalRef(name);
  env->DeleteLocalRef(thread);
  env->DeleteLocalRef(thread_class);
  return result;
}

jstring to_java(JNIEnv* env, const std::string& text) {
  // release() gives up ownership, so the reference outlives the temporary wrapper and can be
  // returned to Java.
  return jnikit::String::to_java(env, text).release();
}

// The id of the loop's thread, learnt by running a closure there.
std::thread::id loop_thread_of(EventLoopCpp& loop) {
  auto id = std::make_shared<Outcome>();
  auto thread = std::make_shared<std::thread::id>();
  loop.post([id, thread] {
    *thread = std::this_thread::get_id();
    // Set after the id is stored: the Outcome's mutex then makes that write visible to the waiting
    // thread.
    id->set("");
  });
  id->wait();
  return *thread;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  // Must come before any other jnikit use, since jniGetThreadEnv() needs the VM to find a thread's
  // environment.
  jnikit::jniInit(vm);
  return JNI_VERSION_1_6;
}

// Needs a count of at least 1: with 0 no closure is posted, done is never set and the answer is
// "timed out" after the full wait.
JNIEXPORT jstring JNICALL Java_com_corvel_app_foundation_tests_FoundationEndToEnd_runNativeLoop(
    JNIEnv* env, jclass, jobject j_launcher, jstring j_name, jint count) {
  try {
    auto launcher = jnikit_generated::NativeThreadLauncher::to_native(env, j_launcher);
    auto loop = std::make_shared<EventLoopCpp>(launcher, jnikit::String::to_native(env, j_name));
    auto order = std::make_shared<std::vector<int>>();  // touched on the loop thread only
    auto names = std::make_shared<std::vector<std::string>>();
    auto done = std::make_shared<Outcome>();
    for (int i = 0; i < count; ++i) {
      loop->post([=] {
        order->push_back(i);
        names->push_back(java_thread_name());
        // The closure that brings the size to count reports the end, whichever it is. With count
        // 3, the third one to run sees size 3.
        if (static_cast<int>(order->size()) == count) {
          done->set("");
        }
      });
    }
    if (done->wait() == "timed out") {
      return to_java(env, "timed out");
    }
    // The closures capture the vectors, done, i and count but not the loop, so they do not keep it
    // alive.
    loop.reset();
    bool ordered = true;
    for (int i = 0; i < count; ++i) {
      // Reading the vectors here is fine because done was set after the last push. An order of 0,
      // 1, 2 on one thread gives "ordered|" and its name; 1, 0, 2, or a second thread name, gives
      // "unordered|".
      ordered = ordered && (*order)[i] == i && (*names)[i] == names->front();
    }
    return to_java(env, std::string(ordered ? "ordered|" : "unordered|") + names->front());
  }
  // A C++ exception must not unwind into the JVM, so it is turned into a Java one and null is
  // returned.
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(env, nullptr)
}

JNIEXPORT jstring JNICALL Java_com_corvel_app_foundation_tests_FoundationEndToEnd_runOnAppLoop(
    JNIEnv* env, jclass, jobject j_loop) {
  try {
    auto runner = std::make_shared<engine_foundation::EventLoopRef>(
        jnikit_generated::NativeEventLoop::to_native(env, j_loop));
    auto name = std::make_shared<Outcome>();
    // The closure holds its own reference to name, so it may still run after wait() has timed out.
    runner->post([name] { name->set(java_thread_name()); });
    return to_java(env, name->wait());
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(env, nullptr)
}

// A credentials_mode of 0 uses the plain calls, 2 the credentialed calls with authenticate true,
// and other values the credentialed calls with authenticate false.
JNIEXPORT jstring JNICALL Java_com_corvel_app_foundation_tests_FoundationEndToEnd_request(
    JNIEnv* env, jclass, jobject j_launcher, jobject j_http, jobject j_credentials,
    jstring j_method, jstring j_url, jstring j_body, jint credentials_mode) {
  using engine_foundation::EngineRequestStatusCodes;
  using engine_foundation::PCAutheticationRequestReason;
  try {
    auto loop = std::make_shared<EventLoopCpp>(
        jnikit_generated::NativeThreadLauncher::to_native(env, j_launcher), "e2e_web_loop");
    // Learnt before a request starts, so the callback can tell whether it runs on the loop's
    // thread.
    const std::thread::id loop_thread = loop_thread_of(*loop);
    auto credentials = std::make_shared<engine_foundation::CredentialsProvider>(
        jnikit_generated::NativeCredentialsProvider::to_native(env, j_credentials), loop);
    auto connector = std::make_shared<engine_foundation::WebConnector>(
        std::make_shared<engine_foundation::HttpImpl>(
            jnikit_generated::NativeHttp::to_native(env, j_http), loop),
        credentials, loop);

    auto outcome = std::make_shared<Outcome>();
    auto callback = [outcome, loop_thread](EngineRequestStatusCodes status,
                                           const tidejson::Json& value) {
      // Joins the status number, the JSON text and the thread check with bars: status 1 with an
      // empty object on the loop's thread gives "1|{}|true".
      outcome->set(std::to_string(static_cast<int>(status)) + "|" + value.to_text() + "|" +
                   (std::this_thread::get_id() == loop_thread ? "true" : "false"));
    };
    const std::string method = jnikit::String::to_native(env, j_method);
    const std::string url = jnikit::String::to_native(env, j_url);
    const std::string body = jnikit::String::to_native(env, j_body);
    const bool authenticate = credentials_mode == 2;
    // Any method other than exactly "GET" is sent as a post.
    if (method == "GET") {
      if (credentials_mode == 0) {
        connector->get(url, callback);
      } else {
        connector->get_with_credentials(authenticate, url, callback,
                                        PCAutheticationRequestReason::SILENT);
      }
    } else {
      if (credentials_mode == 0) {
        connector->post(url, body, callback);
      } else {
        std::string error;
        // The plain post takes the body as text, while the credentialed one takes the members of a
        // JSON object, so the body is parsed first.
        tidejson::Json parsed = tidejson::from_text(body, error);
        connector->post_with_credentials(authenticate, url, parsed.as_object(), callback,
                                         PCAutheticationRequestReason::SILENT);
      }
    }
    std::string result = outcome->wait();
    // The connector and the credentials were both given the loop, so this function drops its
    // references to them before its own reference to the loop.
    connector.reset();
    credentials.reset();
    loop.reset();
    return to_java(env, result);
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(env, nullptr)
}

}  // extern "C"
