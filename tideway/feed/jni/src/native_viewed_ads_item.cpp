// The JavaProxy of ViewedAdsItem: calls the Java methods and converts their
// results.
#include "feed_jni/native_viewed_ads_item.h"

#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeViewedAdsItem);

namespace {

std::string string_of(jobject viewed, const jmethodID NativeViewedAdsItem::*getter) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeViewedAdsItem>::get();
  jobject j_result = env->CallObjectMethod(viewed, data.*getter);
  ::jnikit::jniExceptionCheck(env);
  return ::jnikit::String::to_native(env, static_cast<jstring>(j_result));
}

}  // namespace

std::string NativeViewedAdsItem::JavaProxy::get_view_url() {
  return string_of(java_object(), &NativeViewedAdsItem::method_get_view_url);
}

std::string NativeViewedAdsItem::JavaProxy::get_creative_id() {
  return string_of(java_object(), &NativeViewedAdsItem::method_get_creative_id);
}

}  // namespace jnikit_generated
