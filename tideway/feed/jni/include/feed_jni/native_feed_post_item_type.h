// Binding of the enum feed_post_item_type (the kind of a feed entry) to the Java enum
// com.corvel.feed.FeedPostItemType, by ordinal.
#pragma once

#include <jni.h>

#include "feed_gen/feed_post_item_type.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

class NativeFeedPostItemType final
    : public ::jnikit::JniEnumBinding<::feed_gen::feed_post_item_type, NativeFeedPostItemType> {
 private:
  NativeFeedPostItemType() : JniEnumBinding("com/corvel/feed/FeedPostItemType") {}
  friend ::jnikit::JniClass<NativeFeedPostItemType>;
};

}  // namespace jnikit_generated
