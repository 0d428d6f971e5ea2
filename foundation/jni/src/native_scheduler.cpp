// The JavaProxy of Scheduler: converts the arguments, calls the Java method and
// converts its result.
#include "jnikit_generated/native_scheduler.h"

#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"
#include "jnikit_generated/native_async_task.h"
#include "jnikit_generated/native_scheduled_task_handler.h"

namespace jnikit_generated {

// Passes a C++ task and two 64-bit numbers to a Java scheduler and returns the handler it answers
// with as a C++ object. Both methods follow the same steps and differ only in the Java method
// called. Besides the scheduler, the classes that convert the task and the handler are registered
// here.
JNIKIT_REGISTER_CLASS(NativeAsyncTask);
JNIKIT_REGISTER_CLASS(NativeScheduledTaskHandler);
JNIKIT_REGISTER_CLASS(NativeScheduler);

std::shared_ptr<::engine_foundation_gen::ScheduledTaskHandler>
NativeScheduler::JavaProxy::get_ui_thread_scheduled_task_handler(
    const std::shared_ptr<::engine_foundation_gen::AsyncTask>& task, int64_t first, int64_t second) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeScheduler>::get();
  // Held in a local so that the Java reference outlives the call that uses it.
  auto j_task = NativeAsyncTask::to_java(env, task);
  jobject j_result =
      env->CallObjectMethod(java_object(), data.method_get_ui_thread_scheduled_task_handler, j_task.get(),
                            ::jnikit::I64::to_java(env, first), ::jnikit::I64::to_java(env, second));
  ::jnikit::jniExceptionCheck(env);
  // Converted only after the exception check, since the result of a call that threw must not be
  // used. The conversion also finishes before scope is destroyed, while j_result is still valid.
  return NativeScheduledTaskHandler::to_native(env, j_result);
}

std::shared_ptr<::engine_foundation_gen::ScheduledTaskHandler>
NativeScheduler::JavaProxy::get_bg_thread_scheduled_task_handler(
    const std::shared_ptr<::engine_foundation_gen::AsyncTask>& task, int64_t first, int64_t second) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeScheduler>::get();
  auto j_task = NativeAsyncTask::to_java(env, task);
  // first and second go over in the order received, with no range check here.
  jobject j_result =
      env->CallObjectMethod(java_object(), data.method_get_bg_thread_scheduled_task_handler, j_task.get(),
                            ::jnikit::I64::to_java(env, first), ::jnikit::I64::to_java(env, second));
  ::jnikit::jniExceptionCheck(env);
  return NativeScheduledTaskHandler::to_native(env, j_result);
}

}  // namespace jnikit_generated
