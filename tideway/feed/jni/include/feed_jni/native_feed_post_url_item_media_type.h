// Binding of the enum feed_post_url_item_media_type (the kind of page a link preview points to) to the Java enum
// com.corvel.feed.FeedPostUrlItemMediaType, by ordinal.
#pragma once

#include <jni.h>

#include "feed_gen/feed_post_url_item_media_type.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

class NativeFeedPostUrlItemMediaType final
    : public ::jnikit::JniEnumBinding<::feed_gen::feed_post_url_item_media_type,
                                      NativeFeedPostUrlItemMediaType> {
 private:
  NativeFeedPostUrlItemMediaType() : JniEnumBinding("com/corvel/feed/FeedPostUrlItemMediaType") {}
  friend ::jnikit::JniClass<NativeFeedPostUrlItemMediaType>;
};

}  // namespace jnikit_generated
