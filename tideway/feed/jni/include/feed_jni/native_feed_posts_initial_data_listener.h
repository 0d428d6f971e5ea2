// Binding of the app-implemented interface FeedPostsInitialDataListener: native code holds the app's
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

#include "feed_gen/feed_posts_initial_data_listener.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeFeedPostsInitialDataListener final
    : public ::jnikit::JniJavaInterface<::feed_gen::FeedPostsInitialDataListener,
                                        NativeFeedPostsInitialDataListener> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::feed_gen::FeedPostsInitialDataListener {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    void on_fetch_offline_feed_posts(
        const std::shared_ptr<::feed_gen::FeedPostItemsCollection>& collection) override;
  };

  const jmethodID method_on_fetch_offline_feed_posts =
      method("onFetchOfflineFeedPosts", "(Lcom/corvel/feed/FeedPostItemsCollection;)V");

 private:
  NativeFeedPostsInitialDataListener()
      : JniJavaInterface("com/corvel/feed/FeedPostsInitialDataListener") {}
  friend ::jnikit::JniClass<NativeFeedPostsInitialDataListener>;
};

}  // namespace jnikit_generated
