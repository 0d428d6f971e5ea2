// Binding of the natively implemented interface FeedApi (the root of the feed): Java holds
// the native object as a FeedApi$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "feed_gen/feed_api.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeFeedApi final : public ::jnikit::JniCppInterface<::feed_gen::FeedApi, NativeFeedApi> {
 private:
  NativeFeedApi() : JniCppInterface("com/corvel/feed/FeedApi$CppProxy") {}
  friend ::jnikit::JniClass<NativeFeedApi>;
};

}  // namespace jnikit_generated
