// The exported natives of FeedUrlProvider: the static about-ads address and
// the CppProxy's nativeDestroy.
#include "feed_jni/native_feed_url_provider.h"

#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeFeedUrlProvider);

}  // namespace jnikit_generated

using namespace jnikit_generated;

extern "C" JNIEXPORT jstring JNICALL
Java_com_corvel_feed_FeedUrlProvider_getAboutCorvelAdsUrl(JNIEnv* jni_env, jclass /*clazz*/) {
  try {
    return ::jnikit::String::to_java(jni_env,
                                     ::feed_gen::FeedUrlProvider::get_about_corvel_ads_url())
        .release();
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, nullptr)
}

extern "C" JNIEXPORT void JNICALL Java_com_corvel_feed_FeedUrlProvider_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  NativeFeedUrlProvider::destroy(jni_env, thiz, native_ref);
}
