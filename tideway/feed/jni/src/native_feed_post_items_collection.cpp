// The exported natives of FeedPostItemsCollection$CppProxy: the item list
// (a new java.util.ArrayList of the items' CppProxy objects, null for an
// empty item) and nativeDestroy.
#include "feed_jni/native_feed_post_items_collection.h"

#include "feed_jni/native_feed_post_item.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedPostItem);
JNIKIT_REGISTER_CLASS(NativeFeedPostItemsCollection);

}  // namespace jnikit_generated

using namespace jnikit_generated;

extern "C" JNIEXPORT jobject JNICALL
Java_com_corvel_feed_FeedPostItemsCollection_00024CppProxy_native_1getFeedPostItems(
    JNIEnv* jni_env, jobject /*thiz*/, jlong native_ref) {
  try {
    auto& collection = NativeFeedPostItemsCollection::from_ref(jni_env, native_ref);
    return ::jnikit::List<NativeFeedPostItem>::to_java(jni_env, collection.get_feed_post_items())
        .release();
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, nullptr)
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_feed_FeedPostItemsCollection_00024CppProxy_nativeDestroy(JNIEnv* jni_env,
                                                                         jobject thiz,
                                                                         jlong native_ref) {
  NativeFeedPostItemsCollection::destroy(jni_env, thiz, native_ref);
}
