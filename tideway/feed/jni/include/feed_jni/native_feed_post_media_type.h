// Binding of the enum feed_post_media_type (the kind of media a post carries) to the Java enum
// com.corvel.feed.FeedPostMediaType, by ordinal.
#pragma once

#include <jni.h>

#include "feed_gen/feed_post_media_type.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

class NativeFeedPostMediaType final
    : public ::jnikit::JniEnumBinding<::feed_gen::feed_post_media_type, NativeFeedPostMediaType> {
 private:
  NativeFeedPostMediaType() : JniEnumBinding("com/corvel/feed/FeedPostMediaType") {}
  friend ::jnikit::JniClass<NativeFeedPostMediaType>;
};

}  // namespace jnikit_generated
