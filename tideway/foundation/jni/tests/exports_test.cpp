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
  };
  for (const char* name : expected) EXPECT_NE(dlsym(lib, name), nullptr) << name;

  const char* const hidden[] = {
      "_ZN6jnikit7jniInitEP7JavaVM_",
      "_ZN6jnikit15jniGetThreadEnvEv",
      "_ZN21engine_foundation_gen19DeploymentVariables17get_is_productionEv",
      "_ZN8feed_gen15FeedUrlProvider24get_about_corvel_ads_urlB5cxx11Ev",
      "_ZN8feed_gen7FeedApi15create_feed_apiE"
      "RKSt10shared_ptrIN21engine_foundation_gen15ServiceProviderEE"
      "RKS1_INS_19FeedServiceProviderEE"
      "RKS1_INS2_32EnvironmentVariableConfigurationEE",
  };
  for (const char* name : hidden) EXPECT_EQ(dlsym(lib, name), nullptr) << name;
  dlclose(lib);
}

}  // namespace
