// The JavaProxy of EventLoop: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_event_loop.h"

#include "engine_foundation_jni/native_async_task.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAsyncTask);
JNIKIT_REGISTER_CLASS(NativeEventLoop);

void NativeEventLoop::JavaProxy::post(
    const std::shared_ptr<::engine_foundation_gen::AsyncTask>& runnable) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeEventLoop>::get();
  auto j_runnable = NativeAsyncTask::to_java(env, runnable);
  env->CallVoidMethod(java_object(), data.method_post, j_runnable.get());
  ::jnikit::jniExceptionCheck(env);
}

}  // namespace jnikit_generated
