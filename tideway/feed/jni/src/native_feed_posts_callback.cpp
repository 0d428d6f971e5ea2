// The JavaProxy of FeedPostsCallback: converts the collection and the error
// and calls the Java method.
#include "feed_jni/native_feed_posts_callback.h"

#include "engine_foundation_jni/native_error.h"
#include "feed_jni/native_feed_post_items_collection.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeError);
JNIKIT_REGISTER_CLASS(NativeFeedPostItemsCollection);
JNIKIT_REGISTER_CLASS(NativeFeedPostsCallback);

void NativeFeedPostsCallback::JavaProxy::on_fetch_feed_posts(
    const std::shared_ptr<::feed_gen::FeedPostItemsCollection>& collection,
    const ::engine_foundation_gen::optional<::engine_foundation_gen::Error>& error) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeFeedPostsCallback>::get();
  auto j_collection = NativeFeedPostItemsCollection::to_java(env, collection);
  auto j_error = ::jnikit::Optional<NativeError>::to_java(env, error);
  env->CallVoidMethod(java_object(), data.method_on_fetch_feed_posts, j_collection.get(),
                      j_error.get());
  ::jnikit::jniExceptionCheck(env);
}

}  // namespace jnikit_generated
