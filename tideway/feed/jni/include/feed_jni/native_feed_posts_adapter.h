// Binding of the natively implemented interface FeedPostsAdapter (the posts adapter): Java holds
// the native object as a FeedPostsAdapter$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "feed_gen/feed_posts_adapter.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeFeedPostsAdapter final
    : public ::jnikit::JniCppInterface<::feed_gen::FeedPostsAdapter, NativeFeedPostsAdapter> {
 private:
  NativeFeedPostsAdapter() : JniCppInterface("com/corvel/feed/FeedPostsAdapter$CppProxy") {}
  friend ::jnikit::JniClass<NativeFeedPostsAdapter>;
};

}  // namespace jnikit_generated
