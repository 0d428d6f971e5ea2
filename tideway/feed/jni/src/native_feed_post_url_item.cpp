// The exported natives of FeedPostUrlItem$CppProxy: the link preview's
// getters and nativeDestroy.
#include "feed_jni/native_feed_post_url_item.h"

#include "feed_jni/native_feed_post_url_item_media_type.h"
#include "getter_natives.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostUrlItem);
JNIKIT_REGISTER_CLASS(NativeFeedPostUrlItemMediaType);

}  // namespace jnikit_generated

using namespace jnikit_generated;

#define FEED_POST_URL_ITEM_GETTER(java_name, jtype, Marshal, getter)          \
  extern "C" JNIEXPORT jtype JNICALL                                          \
      Java_com_corvel_feed_FeedPostUrlItem_00024CppProxy_native_1##java_name( \
          JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {              \
    return call_getter<NativeFeedPostUrlItem, Marshal, jtype>(                \
        jni_env, native_ref, &::feed_gen::FeedPostUrlItem::getter);           \
  }

FEED_POST_URL_ITEM_GETTER(getUrl, jstring, ::jnikit::String, get_url)
FEED_POST_URL_ITEM_GETTER(getDomain, jstring, ::jnikit::String, get_domain)
FEED_POST_URL_ITEM_GETTER(getThumbnailUrl, jstring, ::jnikit::String, get_thumbnail_url)
FEED_POST_URL_ITEM_GETTER(getMediaType, jobject, NativeFeedPostUrlItemMediaType, get_media_type)
FEED_POST_URL_ITEM_GETTER(getTitle, jstring, ::jnikit::String, get_title)

extern "C" JNIEXPORT void JNICALL Java_com_corvel_feed_FeedPostUrlItem_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  NativeFeedPostUrlItem::destroy(jni_env, thiz, native_ref);
}
