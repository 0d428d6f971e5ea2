// The exported natives of FeedApi: the static createFeedApi and the natives
// of FeedApi$CppProxy.
#include "feed_jni/native_feed_api.h"

#include "engine_foundation_jni/native_deployment_variables.h"
#include "engine_foundation_jni/native_environment_variable_configuration.h"
#include "engine_foundation_jni/native_logger.h"
#include "engine_foundation_jni/native_service_provider.h"
#include "feed_jni/native_ads_adapter.h"
#include "feed_jni/native_feed_posts_adapter.h"
#include "feed_jni/native_feed_posts_initial_data_listener.h"
#include "feed_jni/native_feed_service_provider.h"
#include "feed_jni/native_feed_url_provider.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAdsAdapter);
JNIKIT_REGISTER_CLASS(NativeDeploymentVariables);
JNIKIT_REGISTER_CLASS(NativeEnvironmentVariableConfiguration);
JNIKIT_REGISTER_CLASS(NativeFeedApi);
JNIKIT_REGISTER_CLASS(NativeFeedPostsAdapter);
JNIKIT_REGISTER_CLASS(NativeFeedPostsInitialDataListener);
JNIKIT_REGISTER_CLASS(NativeFeedServiceProvider);
JNIKIT_REGISTER_CLASS(NativeFeedUrlProvider);
JNIKIT_REGISTER_CLASS(NativeLogger);
JNIKIT_REGISTER_CLASS(NativeServiceProvider);

}  // namespace jnikit_generated

using namespace jnikit_generated;

namespace {

// One getter of the feed API: its result as the Java object of Binding.
template <class Binding, class Getter>
jobject get_from(JNIEnv* jni_env, jlong native_ref, Getter getter) {
  try {
    auto& ref = NativeFeedApi::from_ref(jni_env, native_ref);
    return Binding::to_java(jni_env, (ref.*getter)()).release();
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, nullptr)
}

}  // namespace

extern "C" JNIEXPORT jobject JNICALL Java_com_corvel_feed_FeedApi_createFeedApi(
    JNIEnv* jni_env, jclass /*clazz*/, jobject j_service_provider, jobject j_feed_service_provider,
    jobject j_environment_configuration) {
  try {
    // Converted in argument order; the proxies made here are released by
    // the time a failure reaches Java.
    auto service_provider = NativeServiceProvider::to_native(jni_env, j_service_provider);
    auto feed_service_provider =
        NativeFeedServiceProvider::to_native(jni_env, j_feed_service_provider);
    auto environment_configuration =
        NativeEnvironmentVariableConfiguration::to_native(jni_env, j_environment_configuration);
    auto feed_api = ::feed_gen::FeedApi::create_feed_api(service_provider, feed_service_provider,
                                                         environment_configuration);
    return NativeFeedApi::to_java(jni_env, feed_api).release();
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, nullptr)
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_corvel_feed_FeedApi_00024CppProxy_native_1getFeedPostsAdapter(JNIEnv* jni_env,
                                                                       jobject /*thiz*/,
                                                                       jlong native_ref,
                                                                       jobject j_listener) {
  try {
    auto& ref = NativeFeedApi::from_ref(jni_env, native_ref);
    auto listener = NativeFeedPostsInitialDataListener::to_native(jni_env, j_listener);
    return NativeFeedPostsAdapter::to_java(jni_env, ref.get_feed_posts_adapter(listener)).release();
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, nullptr)
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_corvel_feed_FeedApi_00024CppProxy_native_1getAdsAdapter(JNIEnv* jni_env, jobject /*thiz*/,
                                                                 jlong native_ref) {
  return get_from<NativeAdsAdapter>(jni_env, native_ref, &::feed_gen::FeedApi::get_ads_adapter);
}

extern "C" JNIEXPORT jobject JNICALL Java_com_corvel_feed_FeedApi_00024CppProxy_native_1getLogger(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {
  return get_from<NativeLogger>(jni_env, native_ref, &::feed_gen::FeedApi::get_logger);
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_corvel_feed_FeedApi_00024CppProxy_native_1getFeedUrlProvider(JNIEnv* jni_env,
                                                                      jobject /*thiz*/,
                                                                      jlong native_ref) {
  return get_from<NativeFeedUrlProvider>(jni_env, native_ref,
                                         &::feed_gen::FeedApi::get_feed_url_provider);
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_corvel_feed_FeedApi_00024CppProxy_native_1getDeploymentVariables(JNIEnv* jni_env,
                                                                          jobject /*thiz*/,
                                                                          jlong native_ref) {
  return get_from<NativeDeploymentVariables>(jni_env, native_ref,
                                             &::feed_gen::FeedApi::get_deployment_variables);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_feed_FeedApi_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  NativeFeedApi::destroy(jni_env, thiz, native_ref);
}
