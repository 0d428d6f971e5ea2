// Binding of the natively implemented interface FeedPostUrlItem (the link preview of a post): Java holds
// the native object as a FeedPostUrlItem$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "feed_gen/feed_post_url_item.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeFeedPostUrlItem final
    : public ::jnikit::JniCppInterface<::feed_gen::FeedPostUrlItem, NativeFeedPostUrlItem> {
 private:
  NativeFeedPostUrlItem() : JniCppInterface("com/corvel/feed/FeedPostUrlItem$CppProxy") {}
  friend ::jnikit::JniClass<NativeFeedPostUrlItem>;
};

}  // namespace jnikit_generated
