// Registers the class info of the FeedPostsFetchType binding.
#include "jnikit_generated/native_feed_posts_fetch_type.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostsFetchType);

}  // namespace jnikit_generated
