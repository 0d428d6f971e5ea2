// The JavaProxy of ServiceProvider: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_service_provider.h"

#include "engine_foundation_jni/native_credentials_provider.h"
#include "engine_foundation_jni/native_event_loop.h"
#include "engine_foundation_jni/native_http.h"
#include "engine_foundation_jni/native_io_model.h"
#include "engine_foundation_jni/native_logger_output.h"
#include "engine_foundation_jni/native_reachability.h"
#include "engine_foundation_jni/native_scheduler.h"
#include "engine_foundation_jni/native_thread_launcher.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Fetches the app's services from one Java object. Each getter names a binding and a Java method
// id, and a shared template makes the call and wraps the result in that binding's native type.
// Nothing is stored here, so each call asks Java again. The same Java object still gives the same
// proxy as long as native code holds it.
JNIKIT_REGISTER_CLASS(NativeCredentialsProvider);
JNIKIT_REGISTER_CLASS(NativeEventLoop);
JNIKIT_REGISTER_CLASS(NativeHttp);
JNIKIT_REGISTER_CLASS(NativeIoModel);
JNIKIT_REGISTER_CLASS(NativeLoggerOutput);
JNIKIT_REGISTER_CLASS(NativeReachability);
JNIKIT_REGISTER_CLASS(NativeScheduler);
JNIKIT_REGISTER_CLASS(NativeServiceProvider);
JNIKIT_REGISTER_CLASS(NativeThreadLauncher);

namespace {

// One getter: the Java service becomes its JavaProxy (null: empty).
template <class Binding>
typename Binding::CppType service(jobject provider,
                                  const jmethodID NativeServiceProvider::*getter) {
  // The environment is fetched for each call, since a JNIEnv is valid only on its own thread.
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeServiceProvider>::get();
  // The getter is a pointer to a member of the class info, so one body serves all the services.
  jobject j_result = env->CallObjectMethod(provider, data.*getter);
  ::jnikit::jniExceptionCheck(env);
  // The Java exception, if there was one, has already been thrown, so null here means that Java
  // really returned null.
  return Binding::to_native(env, j_result);
}

}  // namespace

// The template argument and the method id must be changed together: the compiler does not check
// that this Java getter returns an object fitting the chosen binding.
std::shared_ptr<::engine_foundation_gen::Http> NativeServiceProvider::JavaProxy::get_http() {
  return service<NativeHttp>(java_object(), &NativeServiceProvider::method_get_http);
}

std::shared_ptr<::engine_foundation_gen::Reachability>
NativeServiceProvider::JavaProxy::get_reachability() {
  return service<NativeReachability>(java_object(),
                                     &NativeServiceProvider::method_get_reachability);
}

std::shared_ptr<::engine_foundation_gen::ThreadLauncher>
NativeServiceProvider::JavaProxy::get_backend_thread_launcher() {
  return service<NativeThreadLauncher>(java_object(),
                                       &NativeServiceProvider::method_get_backend_thread_launcher);
}

// The UI thread handler crosses as an EventLoop, so tasks are given to it through post.
std::shared_ptr<::engine_foundation_gen::EventLoop>
NativeServiceProvider::JavaProxy::get_ui_thread_handler() {
  return service<NativeEventLoop>(java_object(),
                                  &NativeServiceProvider::method_get_ui_thread_handler);
}

std::shared_ptr<::engine_foundation_gen::IoModel> NativeServiceProvider::JavaProxy::get_io_model() {
  return service<NativeIoModel>(java_object(), &NativeServiceProvider::method_get_io_model);
}

std::shared_ptr<::engine_foundation_gen::LoggerOutput>
NativeServiceProvider::JavaProxy::get_logger() {
  return service<NativeLoggerOutput>(java_object(), &NativeServiceProvider::method_get_logger);
}

std::shared_ptr<::engine_foundation_gen::Scheduler>
NativeServiceProvider::JavaProxy::get_scheduler() {
  return service<NativeScheduler>(java_object(), &NativeServiceProvider::method_get_scheduler);
}

// As with the other services, the app may return null, and a caller has to allow for an empty
// pointer.
std::shared_ptr<::engine_foundation_gen::CredentialsProvider>
NativeServiceProvider::JavaProxy::get_credentials_provider() {
  return service<NativeCredentialsProvider>(
      java_object(), &NativeServiceProvider::method_get_credentials_provider);
}

}  // namespace jnikit_generated
