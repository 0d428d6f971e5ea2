// Registers the class info of the FeedPostsFetchSortType binding.
#include "feed_jni/native_feed_posts_fetch_sort_type.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostsFetchSortType);

}  // namespace jnikit_generated
