// The JavaProxy of ScheduledTaskHandler: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_scheduled_task_handler.h"

#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Controls a Java scheduled task from native code. The three methods only forward their call and
// keep no state, so the order of start, interval change and stop, and what each order means, is up
// to the Java object. Java exceptions are thrown on to the native caller.
JNIKIT_REGISTER_CLASS(NativeScheduledTaskHandler);

void NativeScheduledTaskHandler::JavaProxy::start() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeScheduledTaskHandler>::get();
  env->CallVoidMethod(java_object(), data.method_start);
  ::jnikit::jniExceptionCheck(env);
}

// The interval crosses as a 64-bit jlong. The explicit conversion matters in a varargs call, where
// the argument must have exactly the width that the Java signature expects.
void NativeScheduledTaskHandler::JavaProxy::update_interval_in_millisec(int64_t interval) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeScheduledTaskHandler>::get();
  env->CallVoidMethod(java_object(), data.method_update_interval_in_millisec,
                      ::jnikit::I64::to_java(env, interval));
  ::jnikit::jniExceptionCheck(env);
}

void NativeScheduledTaskHandler::JavaProxy::stop() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeScheduledTaskHandler>::get();
  env->CallVoidMethod(java_object(), data.method_stop);
  ::jnikit::jniExceptionCheck(env);
}

}  // namespace jnikit_generated
