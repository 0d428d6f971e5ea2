// The JavaProxy of ServiceProvider: converts the arguments, calls the Java method and
// converts its result.
#include "jnikit_generated/native_service_provider.h"

#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"
#include "jnikit_generated/native_credentials_provider.h"
#include "jnikit_generated/native_event_loop.h"
#include "jnikit_generated/native_http.h"
#include "jnikit_generated/native_io_model.h"
#include "jnikit_generated/native_logger_output.h"
#include "jnikit_generated/native_reachability.h"
#include "jnikit_generated/native_scheduler.h"
#include "jnikit_generated/native_thread_launcher.h"

namespace jnikit_generated {

// Fetches the services of a Java provider object and returns each as a C++ shared pointer. The
// getters share one sequence: get the JNIEnv, open a local scope, call a Java method without
// arguments, check for an exception and convert the result with the class that matches the return
// type. Nothing is cached in these methods, so each call asks Java again. The list below registers
// the provider and the classes used for those conversions.
JNIKIT_REGISTER_CLASS(NativeCredentialsProvider);
JNIKIT_REGISTER_CLASS(NativeEventLoop);
JNIKIT_REGISTER_CLASS(NativeHttp);
JNIKIT_REGISTER_CLASS(NativeIoModel);
JNIKIT_REGISTER_CLASS(NativeLoggerOutput);
JNIKIT_REGISTER_CLASS(NativeReachability);
// NativeScheduler and NativeLoggerOutput are also registered next to their own proxies, so the
// macro has to work for one class in several source files.
JNIKIT_REGISTER_CLASS(NativeScheduler);
JNIKIT_REGISTER_CLASS(NativeServiceProvider);
JNIKIT_REGISTER_CLASS(NativeThreadLauncher);

// The pattern for the getters below. A new one needs its own method ID in the class data, a
// converter for its result and a registration line above for that converter.
std::shared_ptr<::engine_foundation_gen::Http> NativeServiceProvider::JavaProxy::get_http() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeServiceProvider>::get();
  // CallObjectMethod returns a plain jobject whatever the Java method declares, so the compiler
  // cannot tell if the method ID and the converter below belong together.
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_http);
  ::jnikit::jniExceptionCheck(env);
  return NativeHttp::to_native(env, j_result);
}

std::shared_ptr<::engine_foundation_gen::Reachability> NativeServiceProvider::JavaProxy::get_reachability() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeServiceProvider>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_reachability);
  ::jnikit::jniExceptionCheck(env);
  // The return value is built before the locals are destroyed, so the conversion still runs inside
  // scope.
  return NativeReachability::to_native(env, j_result);
}

std::shared_ptr<::engine_foundation_gen::ThreadLauncher> NativeServiceProvider::JavaProxy::get_backend_thread_launcher() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeServiceProvider>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_backend_thread_launcher);
  ::jnikit::jniExceptionCheck(env);
  // Reached only past the exception check: after a Java exception j_result holds nothing usable,
  // and most JNI calls are forbidden while one is pending.
  return NativeThreadLauncher::to_native(env, j_result);
}

std::shared_ptr<::engine_foundation_gen::EventLoop> NativeServiceProvider::JavaProxy::get_ui_thread_handler() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeServiceProvider>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_ui_thread_handler);
  ::jnikit::jniExceptionCheck(env);
  // The result is an EventLoop, although the method name speaks of a handler, so the converter
  // follows the return type and not the name.
  return NativeEventLoop::to_native(env, j_result);
}

std::shared_ptr<::engine_foundation_gen::IoModel> NativeServiceProvider::JavaProxy::get_io_model() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeServiceProvider>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_io_model);
  ::jnikit::jniExceptionCheck(env);
  return NativeIoModel::to_native(env, j_result);
}

std::shared_ptr<::engine_foundation_gen::LoggerOutput> NativeServiceProvider::JavaProxy::get_logger() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeServiceProvider>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_logger);
  ::jnikit::jniExceptionCheck(env);
  // Yields the LoggerOutput interface, whose calls into Java are made by
  // NativeLoggerOutput::JavaProxy.
  return NativeLoggerOutput::to_native(env, j_result);
}

std::shared_ptr<::engine_foundation_gen::Scheduler> NativeServiceProvider::JavaProxy::get_scheduler() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeServiceProvider>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_scheduler);
  ::jnikit::jniExceptionCheck(env);
  // Yields the Scheduler interface, whose calls into Java are made by NativeScheduler::JavaProxy.
  return NativeScheduler::to_native(env, j_result);
}

std::shared_ptr<::engine_foundation_gen::CredentialsProvider> NativeServiceProvider::JavaProxy::get_credentials_provider() {
  // Fetched anew as in the other getters, because the caller may be on a different thread each
  // time.
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeServiceProvider>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_credentials_provider);
  ::jnikit::jniExceptionCheck(env);
  return NativeCredentialsProvider::to_native(env, j_result);
}

}  // namespace jnikit_generated
