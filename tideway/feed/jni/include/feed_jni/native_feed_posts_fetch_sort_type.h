// Binding of the enum feed_posts_fetch_sort_type (the order a fetch asks for) to the Java enum
// com.corvel.feed.FeedPostsFetchSortType, by ordinal.
#pragma once

#include <jni.h>

#include "feed_gen/feed_posts_fetch_sort_type.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

class NativeFeedPostsFetchSortType final
    : public ::jnikit::JniEnumBinding<::feed_gen::feed_posts_fetch_sort_type,
                                      NativeFeedPostsFetchSortType> {
 private:
  NativeFeedPostsFetchSortType() : JniEnumBinding("com/corvel/feed/FeedPostsFetchSortType") {}
  friend ::jnikit::JniClass<NativeFeedPostsFetchSortType>;
};

}  // namespace jnikit_generated
