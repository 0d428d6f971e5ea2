// The JavaProxy of Scheduler: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_scheduler.h"

#include "engine_foundation_jni/native_async_task.h"
#include "engine_foundation_jni/native_scheduled_task_handler.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Obtains task handlers from a Java scheduler. The two public methods choose a Java method id and
// share one helper that converts the task and both numbers, calls Java and wraps the returned
// handler. The handler is then driven through its own proxy, without the scheduler.
JNIKIT_REGISTER_CLASS(NativeAsyncTask);
JNIKIT_REGISTER_CLASS(NativeScheduledTaskHandler);
JNIKIT_REGISTER_CLASS(NativeScheduler);

namespace {

// Both getters take the same arguments and hand back a handler proxy; only
// the Java method differs.
std::shared_ptr<::engine_foundation_gen::ScheduledTaskHandler> call_handler_getter(
    jobject scheduler, jmethodID method,
    const std::shared_ptr<::engine_foundation_gen::AsyncTask>& task, int64_t first,
    int64_t second) {
  // The caller supplies the method id, which must belong to the scheduler's class and take a task
  // and two longs.
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  auto j_task = NativeAsyncTask::to_java(env, task);
  jobject j_result =
      env->CallObjectMethod(scheduler, method, j_task.get(), ::jnikit::I64::to_java(env, first),
                            ::jnikit::I64::to_java(env, second));
  ::jnikit::jniExceptionCheck(env);
  // A null handler gives an empty pointer, not an exception.
  return NativeScheduledTaskHandler::to_native(env, j_result);
}

}  // namespace

std::shared_ptr<::engine_foundation_gen::ScheduledTaskHandler>
NativeScheduler::JavaProxy::get_ui_thread_scheduled_task_handler(
    const std::shared_ptr<::engine_foundation_gen::AsyncTask>& task, int64_t first,
    int64_t second) {
  // Both numbers are passed on in the order received, with no range check: first 1 and second 2
  // reach Java as 1 and 2.
  return call_handler_getter(
      java_object(),
      ::jnikit::JniClass<NativeScheduler>::get().method_get_ui_thread_scheduled_task_handler, task,
      first, second);
}

std::shared_ptr<::engine_foundation_gen::ScheduledTaskHandler>
NativeScheduler::JavaProxy::get_bg_thread_scheduled_task_handler(
    const std::shared_ptr<::engine_foundation_gen::AsyncTask>& task, int64_t first,
    int64_t second) {
  return call_handler_getter(
      java_object(),
      ::jnikit::JniClass<NativeScheduler>::get().method_get_bg_thread_scheduled_task_handler, task,
      first, second);
}

}  // namespace jnikit_generated
