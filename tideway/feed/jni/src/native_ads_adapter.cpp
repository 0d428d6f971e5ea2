// The exported natives of AdsAdapter$CppProxy: fetching ads, view reports,
// likes and the release of the native handle.
#include "feed_jni/native_ads_adapter.h"

#include "feed_jni/native_ads_items_fetch_callback.h"
#include "feed_jni/native_ads_items_mark_as_viewed_callback.h"
#include "feed_jni/native_viewed_ads_item.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAdsAdapter);
JNIKIT_REGISTER_CLASS(NativeAdsItemsFetchCallback);
JNIKIT_REGISTER_CLASS(NativeAdsItemsMarkAsViewedCallback);
JNIKIT_REGISTER_CLASS(NativeViewedAdsItem);

}  // namespace jnikit_generated

using namespace jnikit_generated;

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_feed_AdsAdapter_00024CppProxy_native_1fetchAdsByLimit(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jint j_limit, jstring j_advertising_id,
    jobject j_callback) {
  try {
    auto& ref = NativeAdsAdapter::from_ref(jni_env, native_ref);
    // Null is an absent id; an empty string is present and empty.
    auto advertising_id =
        ::jnikit::Optional<::jnikit::String>::to_native(jni_env, j_advertising_id);
    auto callback = NativeAdsItemsFetchCallback::to_native(jni_env, j_callback);
    ref.fetch_ads_by_limit(::jnikit::I32::to_native(jni_env, j_limit), advertising_id, callback);
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, )
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_feed_AdsAdapter_00024CppProxy_native_1markAdsAsViewed(JNIEnv* jni_env,
                                                                      jobject /*thiz*/,
                                                                      jlong native_ref,
                                                                      jobject j_viewed_item,
                                                                      jobject j_callback) {
  try {
    auto& ref = NativeAdsAdapter::from_ref(jni_env, native_ref);
    auto viewed_item = NativeViewedAdsItem::to_native(jni_env, j_viewed_item);
    auto callback = NativeAdsItemsMarkAsViewedCallback::to_native(jni_env, j_callback);
    ref.mark_ads_as_viewed(viewed_item, callback);
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, )
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_feed_AdsAdapter_00024CppProxy_native_1likeAd(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_creative_id) {
  NativeAdsAdapter::call<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsAdapter::like_ad,
                                           j_creative_id);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_feed_AdsAdapter_00024CppProxy_native_1unlikeAd(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_creative_id) {
  NativeAdsAdapter::call<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsAdapter::unlike_ad,
                                           j_creative_id);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_feed_AdsAdapter_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  NativeAdsAdapter::destroy(jni_env, thiz, native_ref);
}
