// Registers the class info of the FeedPostMediaType binding.
#include "feed_jni/native_feed_post_media_type.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostMediaType);

}  // namespace jnikit_generated
