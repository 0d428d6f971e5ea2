// The JavaProxy of FeedPostsInitialDataListener: converts the collection and
// calls the Java method.
#include "feed_jni/native_feed_posts_initial_data_listener.h"

#include "feed_jni/native_feed_post_items_collection.h"
#include "jnikit/local_frame.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostItemsCollection);
JNIKIT_REGISTER_CLASS(NativeFeedPostsInitialDataListener);

void NativeFeedPostsInitialDataListener::JavaProxy::on_fetch_offline_feed_posts(
    const std::shared_ptr<::feed_gen::FeedPostItemsCollection>& collection) {
  JNIEnv* env = ::jnikit::jniGetThreadEnv();
  ::jnikit::JniLocalScope scope(env, 10);
  const auto& data = ::jnikit::JniClass<NativeFeedPostsInitialDataListener>::get();
  auto j_collection = NativeFeedPostItemsCollection::to_java(env, collection);
  env->CallVoidMethod(java_object(), data.method_on_fetch_offline_feed_posts, j_collection.get());
  ::jnikit::jniExceptionCheck(env);
}

}  // namespace jnikit_generated
