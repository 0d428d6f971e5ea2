// Registers the class info of the FeedPostItemType binding.
#include "feed_jni/native_feed_post_item_type.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostItemType);

}  // namespace jnikit_generated
