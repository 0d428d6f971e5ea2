// The exported natives of AdsItem$CppProxy: the fourteen getters of an ad
// and the release of its native handle.
#include "jnikit_generated/native_ads_item.h"

#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAdsItem);

}  // namespace jnikit_generated

using namespace jnikit_generated;

namespace {

// A converted result as the native returns it: a local reference is handed
// to Java, a plain value passes as it is.
template <class T>
T detach(::jnikit::LocalRef<T>&& ref) {
  return ref.release();
}
template <class T>
T detach(T value) {
  return value;
}

// One getter of an ad, its result converted by Marshal (null or zero when
// it fails).
template <class Marshal, class Getter>
auto get_from(JNIEnv* jni_env, jlong native_ref, Getter getter) -> typename Marshal::JniType {
  try {
    auto& ref = NativeAdsItem::from_ref(jni_env, native_ref);
    return detach(Marshal::to_java(jni_env, (ref.*getter)()));
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, {})
}

}  // namespace

extern "C" JNIEXPORT jstring JNICALL
Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getBrandInfo(JNIEnv* jni_env, jobject /*thiz*/,
                                                                jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsItem::get_brand_info);
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getBrandImageUrl(JNIEnv* jni_env,
                                                                    jobject /*thiz*/,
                                                                    jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsItem::get_brand_image_url);
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getDisclaimer(JNIEnv* jni_env, jobject /*thiz*/,
                                                                 jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsItem::get_disclaimer);
}

extern "C" JNIEXPORT jstring JNICALL Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getImageUrl(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsItem::get_image_url);
}

extern "C" JNIEXPORT jstring JNICALL Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getTitle(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsItem::get_title);
}

extern "C" JNIEXPORT jstring JNICALL Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getSummary(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsItem::get_summary);
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getImpressionUrl(JNIEnv* jni_env,
                                                                    jobject /*thiz*/,
                                                                    jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsItem::get_impression_url);
}

extern "C" JNIEXPORT jstring JNICALL Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getViewUrl(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsItem::get_view_url);
}

extern "C" JNIEXPORT jstring JNICALL Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getClickUrl(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsItem::get_click_url);
}

extern "C" JNIEXPORT jstring JNICALL Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getShareUrl(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsItem::get_share_url);
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getCallToActionText(JNIEnv* jni_env,
                                                                       jobject /*thiz*/,
                                                                       jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref,
                                    &::feed_gen::AdsItem::get_call_to_action_text);
}

extern "C" JNIEXPORT jint JNICALL Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getTimeToLive(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {
  return get_from<::jnikit::I32>(jni_env, native_ref, &::feed_gen::AdsItem::get_time_to_live);
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getCreativeId(JNIEnv* jni_env, jobject /*thiz*/,
                                                                 jlong native_ref) {
  return get_from<::jnikit::String>(jni_env, native_ref, &::feed_gen::AdsItem::get_creative_id);
}

extern "C" JNIEXPORT jboolean JNICALL
Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getIsLikedByCurrentUser(JNIEnv* jni_env,
                                                                           jobject /*thiz*/,
                                                                           jlong native_ref) {
  return get_from<::jnikit::Bool>(jni_env, native_ref,
                                  &::feed_gen::AdsItem::get_is_liked_by_current_user);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_feed_AdsItem_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  NativeAdsItem::destroy(jni_env, thiz, native_ref);
}
