// Binding of the natively implemented interface FeedPostItemsCollection (the entries one fetch delivers): Java holds
// the native object as a FeedPostItemsCollection$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "feed_gen/feed_post_items_collection.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeFeedPostItemsCollection final
    : public ::jnikit::JniCppInterface<::feed_gen::FeedPostItemsCollection,
                                       NativeFeedPostItemsCollection> {
 private:
  NativeFeedPostItemsCollection()
      : JniCppInterface("com/corvel/feed/FeedPostItemsCollection$CppProxy") {}
  friend ::jnikit::JniClass<NativeFeedPostItemsCollection>;
};

}  // namespace jnikit_generated
