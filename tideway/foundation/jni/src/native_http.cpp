// The JavaProxy of Http: converts the arguments, calls the Java method and
// converts its result.
#include "engine_foundation_jni/native_http.h"

#include "engine_foundation_jni/native_http_callback.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

// Passes native HTTP requests to a Java service. The strings and the callback become Java objects,
// the matching Java method is called with them, and the answer arrives through the callback's
// proxy. Neither method returns a value, so a failure seen by the caller here is an exception from
// a conversion or from the Java call itself.
JNIKIT_REGISTER_CLASS(NativeHttp);
JNIKIT_REGISTER_CLASS(NativeHttpCallback);

void NativeHttp::JavaProxy::get(
    const std::string& url,
    const std::shared_ptr<::engine_foundation_gen::HttpCallback>& callback) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeHttp>::get();
  auto j_url = ::jnikit::String::to_java(env, url);
  // Converting one callback repeatedly gives the same Java object while its proxy lives.
  auto j_callback = NativeHttpCallback::to_java(env, callback);
  env->CallVoidMethod(java_object(), data.method_get, j_url.get(), j_callback.get());
  ::jnikit::jniExceptionCheck(env);
}

void NativeHttp::JavaProxy::post(
    const std::string& url, const std::string& body,
    const std::shared_ptr<::engine_foundation_gen::HttpCallback>& callback) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeHttp>::get();
  auto j_url = ::jnikit::String::to_java(env, url);
  auto j_body = ::jnikit::String::to_java(env, body);
  auto j_callback = NativeHttpCallback::to_java(env, callback);
  // The holders own the converted arguments until the call has returned.
  env->CallVoidMethod(java_object(), data.method_post, j_url.get(), j_body.get(), j_callback.get());
  ::jnikit::jniExceptionCheck(env);
}

}  // namespace jnikit_generated
