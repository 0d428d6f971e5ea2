// The exported natives of FeedPostsAdapter$CppProxy: fetch, like, unlike
// and nativeDestroy. Arguments are converted in order before the call; a
// conversion that fails (a null enum or string is a kit assertion) leaves
// its exception pending and calls nothing.
#include "feed_jni/native_feed_posts_adapter.h"

#include "feed_jni/native_feed_posts_callback.h"
#include "feed_jni/native_feed_posts_fetch_sort_type.h"
#include "feed_jni/native_feed_posts_fetch_type.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostsAdapter);
JNIKIT_REGISTER_CLASS(NativeFeedPostsCallback);
JNIKIT_REGISTER_CLASS(NativeFeedPostsFetchSortType);
JNIKIT_REGISTER_CLASS(NativeFeedPostsFetchType);

}  // namespace jnikit_generated

using namespace jnikit_generated;

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_feed_FeedPostsAdapter_00024CppProxy_native_1fetchFeedPosts(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jobject j_fetch_type, jobject j_sort_type,
    jobject j_callback) {
  try {
    auto& adapter = NativeFeedPostsAdapter::from_ref(jni_env, native_ref);
    const auto fetch_type = NativeFeedPostsFetchType::to_native(jni_env, j_fetch_type);
    const auto sort_type = NativeFeedPostsFetchSortType::to_native(jni_env, j_sort_type);
    auto callback = NativeFeedPostsCallback::to_native(jni_env, j_callback);
    adapter.fetch_feed_posts(fetch_type, sort_type, callback);
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env)
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_feed_FeedPostsAdapter_00024CppProxy_native_1likePublicChatPost(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_uri, jint j_sequence) {
  NativeFeedPostsAdapter::call<::jnikit::String, ::jnikit::I32>(
      jni_env, native_ref, &::feed_gen::FeedPostsAdapter::like_public_chat_post, j_uri, j_sequence);
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_feed_FeedPostsAdapter_00024CppProxy_native_1unlikePublicChatPost(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref, jstring j_uri, jint j_sequence) {
  NativeFeedPostsAdapter::call<::jnikit::String, ::jnikit::I32>(
      jni_env, native_ref, &::feed_gen::FeedPostsAdapter::unlike_public_chat_post, j_uri,
      j_sequence);
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_feed_FeedPostsAdapter_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  NativeFeedPostsAdapter::destroy(jni_env, thiz, native_ref);
}
