// The exported natives of AdsItem$CppProxy: the fourteen getters of an ad
// and nativeDestroy.
#include "feed_jni/native_ads_item.h"

#include "getter_natives.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAdsItem);

}  // namespace jnikit_generated

using namespace jnikit_generated;

#define ADS_ITEM_GETTER(java_name, jtype, Marshal, getter)                           \
  extern "C" JNIEXPORT jtype JNICALL                                                 \
      Java_com_corvel_feed_AdsItem_00024CppProxy_native_1##java_name(                \
          JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {                     \
    return call_getter<NativeAdsItem, Marshal, jtype>(jni_env, native_ref,           \
                                                      &::feed_gen::AdsItem::getter); \
  }

ADS_ITEM_GETTER(getBrandInfo, jstring, ::jnikit::String, get_brand_info)
ADS_ITEM_GETTER(getBrandImageUrl, jstring, ::jnikit::String, get_brand_image_url)
ADS_ITEM_GETTER(getDisclaimer, jstring, ::jnikit::String, get_disclaimer)
ADS_ITEM_GETTER(getImageUrl, jstring, ::jnikit::String, get_image_url)
ADS_ITEM_GETTER(getTitle, jstring, ::jnikit::String, get_title)
ADS_ITEM_GETTER(getSummary, jstring, ::jnikit::String, get_summary)
ADS_ITEM_GETTER(getImpressionUrl, jstring, ::jnikit::String, get_impression_url)
ADS_ITEM_GETTER(getViewUrl, jstring, ::jnikit::String, get_view_url)
ADS_ITEM_GETTER(getClickUrl, jstring, ::jnikit::String, get_click_url)
ADS_ITEM_GETTER(getShareUrl, jstring, ::jnikit::String, get_share_url)
ADS_ITEM_GETTER(getCallToActionText, jstring, ::jnikit::String, get_call_to_action_text)
ADS_ITEM_GETTER(getTimeToLive, jint, ::jnikit::I32, get_time_to_live)
ADS_ITEM_GETTER(getCreativeId, jstring, ::jnikit::String, get_creative_id)
ADS_ITEM_GETTER(getIsLikedByCurrentUser, jboolean, ::jnikit::Bool, get_is_liked_by_current_user)

extern "C" JNIEXPORT void JNICALL Java_com_corvel_feed_AdsItem_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  NativeAdsItem::destroy(jni_env, thiz, native_ref);
}
