// The JavaProxy of ThreadLauncher: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_thread_launcher.h"

#include "engine_foundation_jni/native_async_task.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Starts a Java thread for a native task: the task is wrapped in a Java proxy, whose execute
// method leads back to the native object.
JNIKIT_REGISTER_CLASS(NativeAsyncTask);
JNIKIT_REGISTER_CLASS(NativeThreadLauncher);

void NativeThreadLauncher::JavaProxy::start_thread(
    const ::engine_foundation_gen::optional<std::string>& name,
    const std::shared_ptr<::engine_foundation_gen::AsyncTask>& runnable) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeThreadLauncher>::get();
  // An absent name becomes a null Java string, so the launcher can tell an unnamed thread from one
  // with an empty name.
  auto j_name = ::jnikit::Optional<::jnikit::String>::to_java(env, name);
  auto j_runnable = NativeAsyncTask::to_java(env, runnable);
  env->CallVoidMethod(java_object(), data.method_start_thread, j_name.get(), j_runnable.get());
  ::jnikit::jniExceptionCheck(env);
}

}  // namespace jnikit_generated
