// Binding of the natively implemented interface FeedUrlProvider (the URL provider (no operation of its own)): Java holds
// the native object as a FeedUrlProvider$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "feed_gen/feed_url_provider.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeFeedUrlProvider final
    : public ::jnikit::JniCppInterface<::feed_gen::FeedUrlProvider, NativeFeedUrlProvider> {
 private:
  NativeFeedUrlProvider() : JniCppInterface("com/corvel/feed/FeedUrlProvider$CppProxy") {}
  friend ::jnikit::JniClass<NativeFeedUrlProvider>;
};

}  // namespace jnikit_generated
