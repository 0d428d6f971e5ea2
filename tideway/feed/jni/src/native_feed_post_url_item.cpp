// Registers the class infos of the FeedPostUrlItem binding and of the
// conversions of its getters (their natives come with the adapter bindings).
#include "jnikit_generated/native_feed_post_url_item.h"

#include "jnikit_generated/native_feed_post_url_item_media_type.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostUrlItem);
JNIKIT_REGISTER_CLASS(NativeFeedPostUrlItemMediaType);

}  // namespace jnikit_generated
