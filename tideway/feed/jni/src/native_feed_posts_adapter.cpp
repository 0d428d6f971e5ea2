// Registers the class infos of the FeedPostsAdapter binding and of the
// conversions of its natives (which come with the posts adapter).
#include "jnikit_generated/native_feed_posts_adapter.h"

#include "jnikit_generated/native_feed_posts_callback.h"
#include "jnikit_generated/native_feed_posts_fetch_sort_type.h"
#include "jnikit_generated/native_feed_posts_fetch_type.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostsAdapter);
JNIKIT_REGISTER_CLASS(NativeFeedPostsCallback);
JNIKIT_REGISTER_CLASS(NativeFeedPostsFetchSortType);
JNIKIT_REGISTER_CLASS(NativeFeedPostsFetchType);

}  // namespace jnikit_generated
