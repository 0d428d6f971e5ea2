// The JavaProxy of AdsItemsMarkAsViewedCallback: converts the error and
// calls the Java method.
#include "feed_jni/native_ads_items_mark_as_viewed_callback.h"

#include "engine_foundation_jni/native_error.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAdsItemsMarkAsViewedCallback);
JNIKIT_REGISTER_CLASS(NativeError);

void NativeAdsItemsMarkAsViewedCallback::JavaProxy::on_mark_ads_as_viewed(
    const ::engine_foundation_gen::optional<::engine_foundation_gen::Error>& error) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeAdsItemsMarkAsViewedCallback>::get();
  auto j_error = ::jnikit::Optional<NativeError>::to_java(env, error);
  env->CallVoidMethod(java_object(), data.method_on_mark_ads_as_viewed, j_error.get());
  ::jnikit::jniExceptionCheck(env);
}

}  // namespace jnikit_generated
