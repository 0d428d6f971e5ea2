// Binding of the app-implemented interface FeedPostsCallback: native code holds the app's
// Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "feed_gen/feed_posts_callback.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeFeedPostsCallback final
    : public ::jnikit::JniJavaInterface<::feed_gen::FeedPostsCallback, NativeFeedPostsCallback> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::feed_gen::FeedPostsCallback {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    void on_fetch_feed_posts(
        const std::shared_ptr<::feed_gen::FeedPostItemsCollection>& collection,
        const ::engine_foundation_gen::optional<::engine_foundation_gen::Error>& error) override;
  };

  const jmethodID method_on_fetch_feed_posts =
      method("onFetchFeedPosts",
             "(Lcom/corvel/feed/FeedPostItemsCollection;Lcom/corvel/engine/foundation/Error;)V");

 private:
  NativeFeedPostsCallback() : JniJavaInterface("com/corvel/feed/FeedPostsCallback") {}
  friend ::jnikit::JniClass<NativeFeedPostsCallback>;
};

}  // namespace jnikit_generated
