// Registers the class infos of the FeedPostItemsCollection binding and of
// the conversions of its item list (its natives come with the adapter
// bindings).
#include "jnikit_generated/native_feed_post_items_collection.h"

#include "jnikit_generated/native_feed_post_item.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostItem);
JNIKIT_REGISTER_CLASS(NativeFeedPostItemsCollection);

}  // namespace jnikit_generated
