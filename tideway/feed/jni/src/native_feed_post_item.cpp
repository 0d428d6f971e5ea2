// The exported natives of FeedPostItem$CppProxy: the nineteen getters and
// nativeDestroy. Each getter converts anew on every call (a new Java string,
// a fresh values() lookup for an enum).
#include "feed_jni/native_feed_post_item.h"

#include "feed_jni/native_feed_post_item_type.h"
#include "feed_jni/native_feed_post_media_type.h"
#include "feed_jni/native_feed_post_url_item.h"
#include "getter_natives.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostItem);
JNIKIT_REGISTER_CLASS(NativeFeedPostItemType);
JNIKIT_REGISTER_CLASS(NativeFeedPostMediaType);
JNIKIT_REGISTER_CLASS(NativeFeedPostUrlItem);

}  // namespace jnikit_generated

using namespace jnikit_generated;

#define FEED_POST_ITEM_GETTER(java_name, jtype, Marshal, getter)                               \
  extern "C" JNIEXPORT jtype JNICALL                                                           \
      Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1##java_name(                     \
          JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {                               \
    return call_getter<NativeFeedPostItem, Marshal, jtype>(jni_env, native_ref,                \
                                                           &::feed_gen::FeedPostItem::getter); \
  }

FEED_POST_ITEM_GETTER(getConversationId, jstring, ::jnikit::String, get_conversation_id)
FEED_POST_ITEM_GETTER(getConversationUri, jstring, ::jnikit::String, get_conversation_uri)
FEED_POST_ITEM_GETTER(getConversationIconObjectId, jstring, ::jnikit::String,
                      get_conversation_icon_object_id)
FEED_POST_ITEM_GETTER(getConversationIconUrl, jstring, ::jnikit::String, get_conversation_icon_url)
FEED_POST_ITEM_GETTER(getConversationName, jstring, ::jnikit::String, get_conversation_name)
FEED_POST_ITEM_GETTER(getMessageSequence, jint, ::jnikit::I32, get_message_sequence)
FEED_POST_ITEM_GETTER(getMessageToken, jlong, ::jnikit::I64, get_message_token)
FEED_POST_ITEM_GETTER(getMessageTimestamp, jlong, ::jnikit::I64, get_message_timestamp)
FEED_POST_ITEM_GETTER(getMessageText, jstring, ::jnikit::String, get_message_text)
FEED_POST_ITEM_GETTER(getMediaType, jobject, NativeFeedPostMediaType, get_media_type)
FEED_POST_ITEM_GETTER(getObjectId, jstring, ::jnikit::String, get_object_id)
FEED_POST_ITEM_GETTER(getMediaDownloadUrl, jstring, ::jnikit::String, get_media_download_url)
FEED_POST_ITEM_GETTER(getThumbnailDownloadUrl, jstring, ::jnikit::String,
                      get_thumbnail_download_url)
FEED_POST_ITEM_GETTER(getShareUrl, jstring, ::jnikit::String, get_share_url)
FEED_POST_ITEM_GETTER(getLikeCount, jint, ::jnikit::I32, get_like_count)
FEED_POST_ITEM_GETTER(getIsLikedByCurrentUser, jboolean, ::jnikit::Bool,
                      get_is_liked_by_current_user)
FEED_POST_ITEM_GETTER(getCreatorName, jstring, ::jnikit::String, get_creator_name)
FEED_POST_ITEM_GETTER(getItemType, jobject, NativeFeedPostItemType, get_item_type)
FEED_POST_ITEM_GETTER(getUrl, jobject, NativeFeedPostUrlItem, get_url)

extern "C" JNIEXPORT void JNICALL Java_com_corvel_feed_FeedPostItem_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  NativeFeedPostItem::destroy(jni_env, thiz, native_ref);
}
