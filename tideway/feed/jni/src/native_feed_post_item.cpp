// Registers the class infos of the FeedPostItem binding and of the
// conversions of its getters (their natives come with the item binding).
#include "jnikit_generated/native_feed_post_item.h"

#include "jnikit_generated/native_feed_post_item_type.h"
#include "jnikit_generated/native_feed_post_media_type.h"
#include "jnikit_generated/native_feed_post_url_item.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostItem);
JNIKIT_REGISTER_CLASS(NativeFeedPostItemType);
JNIKIT_REGISTER_CLASS(NativeFeedPostMediaType);
JNIKIT_REGISTER_CLASS(NativeFeedPostUrlItem);

}  // namespace jnikit_generated
