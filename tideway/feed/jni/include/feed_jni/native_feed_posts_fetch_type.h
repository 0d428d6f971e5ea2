// Binding of the enum feed_posts_fetch_type (which feed a fetch asks for) to the Java enum
// com.corvel.feed.FeedPostsFetchType, by ordinal.
#pragma once

#include <jni.h>

#include "feed_gen/feed_posts_fetch_type.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

class NativeFeedPostsFetchType final
    : public ::jnikit::JniEnumBinding<::feed_gen::feed_posts_fetch_type, NativeFeedPostsFetchType> {
 private:
  NativeFeedPostsFetchType() : JniEnumBinding("com/corvel/feed/FeedPostsFetchType") {}
  friend ::jnikit::JniClass<NativeFeedPostsFetchType>;
};

}  // namespace jnikit_generated
