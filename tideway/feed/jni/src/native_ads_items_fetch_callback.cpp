// The JavaProxy of AdsItemsFetchCallback: converts the ads (an ArrayList) and
// the error and calls the Java method.
#include "feed_jni/native_ads_items_fetch_callback.h"

#include "engine_foundation_jni/native_error.h"
#include "feed_jni/native_ads_item.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAdsItem);
JNIKIT_REGISTER_CLASS(NativeAdsItemsFetchCallback);
JNIKIT_REGISTER_CLASS(NativeError);
JNIKIT_REGISTER_CLASS(::jnikit::ArrayListJniInfo);

void NativeAdsItemsFetchCallback::JavaProxy::on_fetch_ads_by_limit(
    const std::vector<std::shared_ptr<::feed_gen::AdsItem>>& ads,
    const ::engine_foundation_gen::optional<::engine_foundation_gen::Error>& error) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeAdsItemsFetchCallback>::get();
  auto j_ads = ::jnikit::List<NativeAdsItem>::to_java(env, ads);
  auto j_error = ::jnikit::Optional<NativeError>::to_java(env, error);
  env->CallVoidMethod(java_object(), data.method_on_fetch_ads_by_limit, j_ads.get(), j_error.get());
  ::jnikit::jniExceptionCheck(env);
}

}  // namespace jnikit_generated
