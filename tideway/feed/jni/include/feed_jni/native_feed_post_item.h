// Binding of the natively implemented interface FeedPostItem (one entry of the feed): Java holds
// the native object as a FeedPostItem$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "feed_gen/feed_post_item.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeFeedPostItem final
    : public ::jnikit::JniCppInterface<::feed_gen::FeedPostItem, NativeFeedPostItem> {
 private:
  NativeFeedPostItem() : JniCppInterface("com/corvel/feed/FeedPostItem$CppProxy") {}
  friend ::jnikit::JniClass<NativeFeedPostItem>;
};

}  // namespace jnikit_generated
