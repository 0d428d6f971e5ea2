// The release library exports exactly the entry points and natives the app
// binds to.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(LibtidewayExports, EveryNativeIsExportedUnderItsJniName) {
  void* lib = dlopen(LIBTIDEWAY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  const char* const expected[] = {
      "JNI_OnLoad",
      "JNI_OnUnload",
      "Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1d",
      "Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1e",
      "Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1i",
      "Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1v",
      "Java_com_corvel_engine_foundation_Logger_00024CppProxy_native_1w",
      "Java_com_corvel_engine_foundation_Logger_00024CppProxy_nativeDestroy",
      "Java_com_corvel_engine_foundation_AsyncTask_00024CppProxy_native_1execute",
      "Java_com_corvel_engine_foundation_AsyncTask_00024CppProxy_nativeDestroy",
      "Java_com_corvel_engine_foundation_DeploymentVariables_getIsProduction",
      "Java_com_corvel_engine_foundation_DeploymentVariables_setIsProduction",
      "Java_com_corvel_engine_foundation_DeploymentVariables_00024CppProxy_nativeDestroy",
      "Java_com_corvel_engine_foundation_CredentialsCallback_00024CppProxy_native_"
      "1onFetchingCredentials",
      "Java_com_corvel_engine_foundation_CredentialsCallback_00024CppProxy_nativeDestroy",
      "Java_com_corvel_engine_foundation_HttpCallback_00024CppProxy_native_1onNetworkError",
      "Java_com_corvel_engine_foundation_HttpCallback_00024CppProxy_native_1onSuccess",
      "Java_com_corvel_engine_foundation_HttpCallback_00024CppProxy_nativeDestroy",
      "Java_com_corvel_engine_foundation_UniqueObjectIdentifier_00024CppProxy_native_1isEquals",
      "Java_com_corvel_engine_foundation_UniqueObjectIdentifier_00024CppProxy_native_1asString",
      "Java_com_corvel_engine_foundation_UniqueObjectIdentifier_00024CppProxy_nativeDestroy",
      "Java_com_corvel_engine_foundation_ReachabilityCallback_00024CppProxy_native_1onSuccess",
      "Java_com_corvel_engine_foundation_ReachabilityCallback_00024CppProxy_native_1onError",
      "Java_com_corvel_engine_foundation_ReachabilityCallback_00024CppProxy_nativeDestroy",
      "Java_com_corvel_feed_FeedApi_createFeedApi",
      "Java_com_corvel_feed_FeedApi_00024CppProxy_native_1getFeedPostsAdapter",
      "Java_com_corvel_feed_FeedApi_00024CppProxy_native_1getAdsAdapter",
      "Java_com_corvel_feed_FeedApi_00024CppProxy_native_1getLogger",
      "Java_com_corvel_feed_FeedApi_00024CppProxy_native_1getFeedUrlProvider",
      "Java_com_corvel_feed_FeedApi_00024CppProxy_native_1getDeploymentVariables",
      "Java_com_corvel_feed_FeedApi_00024CppProxy_nativeDestroy",
      "Java_com_corvel_feed_FeedUrlProvider_getAboutCorvelAdsUrl",
      "Java_com_corvel_feed_FeedUrlProvider_00024CppProxy_nativeDestroy",
      "Java_com_corvel_feed_FeedPostsAdapter_00024CppProxy_native_1fetchFeedPosts",
      "Java_com_corvel_feed_FeedPostsAdapter_00024CppProxy_native_1likePublicChatPost",
      "Java_com_corvel_feed_FeedPostsAdapter_00024CppProxy_native_1unlikePublicChatPost",
      "Java_com_corvel_feed_FeedPostsAdapter_00024CppProxy_nativeDestroy",
      "Java_com_corvel_feed_FeedPostItemsCollection_00024CppProxy_native_1getFeedPostItems",
      "Java_com_corvel_feed_FeedPostItemsCollection_00024CppProxy_nativeDestroy",
      "Java_com_corvel_feed_FeedPostUrlItem_00024CppProxy_native_1getUrl",
      "Java_com_corvel_feed_FeedPostUrlItem_00024CppProxy_native_1getDomain",
      "Java_com_corvel_feed_FeedPostUrlItem_00024CppProxy_native_1getThumbnailUrl",
      "Java_com_corvel_feed_FeedPostUrlItem_00024CppProxy_native_1getMediaType",
      "Java_com_corvel_feed_FeedPostUrlItem_00024CppProxy_native_1getTitle",
      "Java_com_corvel_feed_FeedPostUrlItem_00024CppProxy_nativeDestroy",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getConversationId",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getConversationUri",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getConversationIconObjectId",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getConversationIconUrl",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getConversationName",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getMessageSequence",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getMessageToken",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getMessageTimestamp",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getMessageText",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getMediaType",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getObjectId",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getMediaDownloadUrl",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getThumbnailDownloadUrl",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getShareUrl",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getLikeCount",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getIsLikedByCurrentUser",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getCreatorName",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getItemType",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_native_1getUrl",
      "Java_com_corvel_feed_FeedPostItem_00024CppProxy_nativeDestroy",
      "Java_com_corvel_feed_AdsAdapter_00024CppProxy_native_1fetchAdsByLimit",
      "Java_com_corvel_feed_AdsAdapter_00024CppProxy_native_1markAdsAsViewed",
      "Java_com_corvel_feed_AdsAdapter_00024CppProxy_native_1likeAd",
      "Java_com_corvel_feed_AdsAdapter_00024CppProxy_native_1unlikeAd",
      "Java_com_corvel_feed_AdsAdapter_00024CppProxy_nativeDestroy",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getBrandInfo",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getBrandImageUrl",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getDisclaimer",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getImageUrl",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getTitle",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getSummary",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getImpressionUrl",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getViewUrl",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getClickUrl",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getShareUrl",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getCallToActionText",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getTimeToLive",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getCreativeId",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_native_1getIsLikedByCurrentUser",
      "Java_com_corvel_feed_AdsItem_00024CppProxy_nativeDestroy",
  };
  for (const char* name : expected) EXPECT_NE(dlsym(lib, name), nullptr) << name;

  const char* const hidden[] = {
      "_ZN6jnikit7jniInitEP7JavaVM_",
      "_ZN6jnikit15jniGetThreadEnvEv",
      "_ZN21engine_foundation_gen19DeploymentVariables17get_is_productionEv",
      "_ZN8feed_gen15FeedUrlProvider24get_about_corvel_ads_urlB5cxx11Ev",
      "_ZN4feed16FeedPostsAdapter11merge_likesERNS_"
      "35PublicChatPostsLikesOfflineProviderERKSt10shared_ptrINS_23FeedPostItemsCollectionEE",
      "_ZN8feed_gen7FeedApi15create_feed_apiE"
      "RKSt10shared_ptrIN21engine_foundation_gen15ServiceProviderEE"
      "RKS1_INS_19FeedServiceProviderEE"
      "RKS1_INS2_32EnvironmentVariableConfigurationEE",
  };
  for (const char* name : hidden) EXPECT_EQ(dlsym(lib, name), nullptr) << name;
  dlclose(lib);
}

}  // namespace
