// Registers the class info of the FeedPostUrlItemMediaType binding.
#include "feed_jni/native_feed_post_url_item_media_type.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostUrlItemMediaType);

}  // namespace jnikit_generated
