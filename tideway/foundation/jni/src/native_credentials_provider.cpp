// The JavaProxy of CredentialsProvider: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_credentials_provider.h"

#include "engine_foundation_jni/native_authentication_request_reason.h"
#include "engine_foundation_jni/native_credentials_callback.h"
#include "jnikit/kit_classes.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAuthenticationRequestReason);
JNIKIT_REGISTER_CLASS(NativeCredentialsCallback);
JNIKIT_REGISTER_CLASS(NativeCredentialsProvider);
JNIKIT_REGISTER_CLASS(::jnikit::HashMapJniInfo);
JNIKIT_REGISTER_CLASS(::jnikit::SetJniInfo);
JNIKIT_REGISTER_CLASS(::jnikit::IteratorJniInfo);
JNIKIT_REGISTER_CLASS(::jnikit::MapEntryJniInfo);

::engine_foundation_gen::optional<std::unordered_map<std::string, std::string>>
NativeCredentialsProvider::JavaProxy::get_credentials_if_exist() {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeCredentialsProvider>::get();
  jobject j_result = env->CallObjectMethod(java_object(), data.method_get_credentials_if_exist);
  ::jnikit::jniExceptionCheck(env);
  return ::jnikit::Optional<::jnikit::StringMap>::to_native(env, j_result);
}

void NativeCredentialsProvider::JavaProxy::authenticate_and_fetch_credentials(
    const std::shared_ptr<::engine_foundation_gen::CredentialsCallback>& callback,
    ::engine_foundation_gen::authentication_request_reason reason) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeCredentialsProvider>::get();
  auto j_callback = NativeCredentialsCallback::to_java(env, callback);
  auto j_reason = NativeAuthenticationRequestReason::to_java(env, reason);
  env->CallVoidMethod(java_object(), data.method_authenticate_and_fetch_credentials,
                      j_callback.get(), j_reason.get());
  ::jnikit::jniExceptionCheck(env);
}

}  // namespace jnikit_generated
