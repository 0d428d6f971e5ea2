// Registers the class info of the FeedPostsFetchType binding.
#include "feed_jni/native_feed_posts_fetch_type.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostsFetchType);

}  // namespace jnikit_generated
