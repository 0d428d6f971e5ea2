// The JavaProxy of FeedServiceProvider: calls the Java method and converts
// its result.
#include "feed_jni/native_feed_service_provider.h"

#include "feed_jni/native_application_variables_provider.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeApplicationVariablesProvider);
JNIKIT_REGISTER_CLASS(NativeFeedServiceProvider);

std::shared_ptr<::feed_gen::ApplicationVariablesProvider>
NativeFeedServiceProvider::JavaProxy::get_application_variables_provider() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeFeedServiceProvider>::get();
  jobject j_result =
      env->CallObjectMethod(java_object(), data.method_get_application_variables_provider);
  ::jnikit::jniExceptionCheck(env);
  return NativeApplicationVariablesProvider::to_native(env, j_result);
}

}  // namespace jnikit_generated
