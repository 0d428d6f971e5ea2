// The ads bindings inside a JVM: the natives of AdsAdapter$CppProxy over a
// recording native adapter, the AdsItem getters, the JavaProxies of the
// viewed ad and the two callbacks, and the real ads adapter of a feed API
// driven from Java.
#include <gtest/gtest.h>
#include <jvmtest.h>
#include <stdlib.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine_foundation/log.h"
#include "feed/ads_item.h"
#include "feed_gen/ads_adapter.h"
#include "feed_jni/native_ads_adapter.h"
#include "feed_jni/native_ads_item.h"
#include "feed_jni/native_ads_items_fetch_callback.h"
#include "feed_jni/native_ads_items_mark_as_viewed_callback.h"
#include "feed_jni/native_viewed_ads_item.h"
#include "feed_jni_testing.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"
#include "jnikit/testing.h"
#include "jvm_helpers.h"

namespace {

namespace gen = engine_foundation_gen;
using namespace jnikit_generated;
using namespace jvm_helpers;
using namespace feed_jni_testing;
using jnikit::LocalRef;

const char kFetch[] = "(ILjava/lang/String;Lcom/corvel/feed/AdsItemsFetchCallback;)V";
const char kMarkAsViewed[] =
    "(Lcom/corvel/feed/ViewedAdsItem;Lcom/corvel/feed/AdsItemsMarkAsViewedCallback;)V";

LocalRef<jstring> jstr(const std::string& text) { return jnikit::String::to_java(env(), text); }

// Waits (bounded) in the Java recorder until it holds `count` results.
bool await(jobject recorder, int count) {
  jmethodID id = method_id(recorder, "await", "(I)Z");
  const bool ok = env()->CallBooleanMethod(recorder, id, count);
  check();
  return ok;
}

std::vector<int> error_codes(jobject recorder) {
  std::vector<int> codes;
  for (const auto& e : list_field(recorder, "errors")) codes.push_back(code_of(e.get()));
  return codes;
}

// A native ads adapter that records what the natives pass it.
class RecordingAdsAdapter final : public feed_gen::AdsAdapter {
 public:
  struct Fetch {
    int32_t limit;
    gen::optional<std::string> advertising_id;
    std::shared_ptr<feed_gen::AdsItemsFetchCallback> callback;
  };
  void fetch_ads_by_limit(
      int32_t limit, const gen::optional<std::string>& advertising_id,
      const std::shared_ptr<feed_gen::AdsItemsFetchCallback>& callback) override {
    fetches.push_back({limit, advertising_id, callback});
  }
  void mark_ads_as_viewed(
      const std::shared_ptr<feed_gen::ViewedAdsItem>& viewed_item,
      const std::shared_ptr<feed_gen::AdsItemsMarkAsViewedCallback>& callback) override {
    viewed.push_back(viewed_item);
    view_callbacks.push_back(callback);
  }
  void like_ad(const std::string& creative_id) override { likes.push_back("like " + creative_id); }
  void unlike_ad(const std::string& creative_id) override {
    likes.push_back("unlike " + creative_id);
  }

  std::vector<Fetch> fetches;
  std::vector<std::shared_ptr<feed_gen::ViewedAdsItem>> viewed;
  std::vector<std::shared_ptr<feed_gen::AdsItemsMarkAsViewedCallback>> view_callbacks;
  std::vector<std::string> likes;
};

const auto* const kLibraryEnvironment = testing::AddGlobalTestEnvironment(new LibraryEnvironment);

class AdsBindingTest : public testing::Test {
 protected:
  void TearDown() override { engine_foundation::destroy_registry(); }
};

TEST_F(AdsBindingTest, FetchPassesTheLimitTheIdAndTheCallbackAsTheAppGaveThem) {
  auto native = std::make_shared<RecordingAdsAdapter>();
  auto adapter = NativeAdsAdapter::to_java(env(), native);
  auto callback = make_object(std::string(kFeedTesting) + "RecordingAdsFetchCallback");
  ASSERT_FALSE(call_void(adapter.get(), "fetchAdsByLimit", kFetch, 3, nullptr, callback.get()));
  ASSERT_FALSE(call_void(adapter.get(), "fetchAdsByLimit", kFetch, -1, jstr("").get(), nullptr));
  ASSERT_FALSE(call_void(adapter.get(), "fetchAdsByLimit", kFetch, 5, jstr("abc-123").get(),
                         callback.get()));

  ASSERT_EQ(native->fetches.size(), 3u);
  EXPECT_EQ(native->fetches[0].limit, 3);
  EXPECT_FALSE(native->fetches[0].advertising_id);
  EXPECT_EQ(native->fetches[0].callback,
            NativeAdsItemsFetchCallback::to_native(env(), callback.get()));
  EXPECT_EQ(native->fetches[1].limit, -1);
  ASSERT_TRUE(native->fetches[1].advertising_id);
  EXPECT_EQ(*native->fetches[1].advertising_id, "");
  EXPECT_EQ(native->fetches[1].callback, nullptr);
  EXPECT_EQ(native->fetches[2].advertising_id, gen::optional<std::string>("abc-123"));
  destroy(adapter.get());
}

TEST_F(AdsBindingTest, ViewReportsPassTheViewedAdAndTheCallbackOrEmptyPointers) {
  auto native = std::make_shared<RecordingAdsAdapter>();
  auto adapter = NativeAdsAdapter::to_java(env(), native);
  auto viewed = make_object(std::string(kFeedTesting) + "FixedViewedAdsItem",
                            "(Ljava/lang/String;Ljava/lang/String;)V",
                            jstr("https://a.example.org/view?id=cr-1").get(), jstr("cr-1").get());
  auto callback = make_object(std::string(kFeedTesting) + "RecordingMarkAsViewedCallback");
  ASSERT_FALSE(
      call_void(adapter.get(), "markAdsAsViewed", kMarkAsViewed, viewed.get(), callback.get()));
  ASSERT_FALSE(call_void(adapter.get(), "markAdsAsViewed", kMarkAsViewed, nullptr, nullptr));

  ASSERT_EQ(native->viewed.size(), 2u);
  ASSERT_TRUE(native->viewed[0]);
  EXPECT_EQ(native->viewed[0]->get_view_url(), "https://a.example.org/view?id=cr-1");
  EXPECT_EQ(native->viewed[0]->get_creative_id(), "cr-1");
  EXPECT_EQ(native->view_callbacks[0],
            NativeAdsItemsMarkAsViewedCallback::to_native(env(), callback.get()));
  EXPECT_EQ(native->viewed[1], nullptr);
  EXPECT_EQ(native->view_callbacks[1], nullptr);

  // The callback's JavaProxy: an absent error is null, a present one an
  // Error with its code.
  native->view_callbacks[0]->on_mark_ads_as_viewed(gen::nullopt);
  native->view_callbacks[0]->on_mark_ads_as_viewed(gen::Error(5));
  EXPECT_EQ(error_codes(callback.get()), (std::vector<int>{-1, 5}));
  destroy(adapter.get());
}

TEST_F(AdsBindingTest, LikesPassTheCreativeIdAndANullIdThrowsTheKitsError) {
  auto native = std::make_shared<RecordingAdsAdapter>();
  auto adapter = NativeAdsAdapter::to_java(env(), native);
  EXPECT_FALSE(call_void(adapter.get(), "likeAd", "(Ljava/lang/String;)V", jstr("cr-1").get()));
  EXPECT_FALSE(call_void(adapter.get(), "unlikeAd", "(Ljava/lang/String;)V", jstr("cr-2").get()));
  for (const char* name : {"likeAd", "unlikeAd"}) {
    SCOPED_TRACE(name);
    auto thrown = call_void(adapter.get(), name, "(Ljava/lang/String;)V", nullptr);
    ASSERT_TRUE(thrown);
    EXPECT_EQ(class_name(thrown.get()), "java.lang.Error");
  }
  EXPECT_EQ(native->likes, (std::vector<std::string>{"like cr-1", "unlike cr-2"}));
  destroy(adapter.get());
}

TEST_F(AdsBindingTest, AdsReachTheAppAsAnArrayListNeverNull) {
  auto callback = make_object(std::string(kFeedTesting) + "RecordingAdsFetchCallback");
  auto proxy = NativeAdsItemsFetchCallback::to_native(env(), callback.get());
  auto ad = std::make_shared<feed::AdsItem>();
  ad->set_creative_id("cr-1");
  proxy->on_fetch_ads_by_limit({}, gen::Error(4));
  proxy->on_fetch_ads_by_limit({ad, nullptr}, gen::nullopt);

  auto lists = list_field(callback.get(), "lists");
  ASSERT_EQ(lists.size(), 2u);
  ASSERT_TRUE(lists[0]);
  EXPECT_EQ(class_name(lists[0].get()), "java.util.ArrayList");
  EXPECT_EQ(list_size(lists[0].get()), 0);
  EXPECT_EQ(class_name(lists[1].get()), "java.util.ArrayList");
  ASSERT_EQ(list_size(lists[1].get()), 2);
  auto first = list_get(lists[1].get(), 0);
  EXPECT_EQ(class_name(first.get()), "com.corvel.feed.AdsItem$CppProxy");
  EXPECT_EQ(NativeAdsItem::to_native(env(), first.get()), ad);
  EXPECT_FALSE(list_get(lists[1].get(), 1));
  EXPECT_EQ(error_codes(callback.get()), (std::vector<int>{4, -1}));

  // A Java exception of the callback reaches the native caller.
  auto failure = make_object("java/lang/IllegalStateException", "(Ljava/lang/String;)V",
                             jstr("app failed").get());
  set_field(callback.get(), "failWith", "Ljava/lang/RuntimeException;", failure.get());
  auto e =
      jnikit_testing::expect_jni_exception([&] { proxy->on_fetch_ads_by_limit({}, gen::nullopt); });
  EXPECT_TRUE(env()->IsSameObject(e.java_exception(), failure.get()));
}

TEST_F(AdsBindingTest, TheFourteenGettersReturnTheAdsPlainValues) {
  struct Case {
    int32_t ttl;
    bool liked;
  };
  for (const Case c : {Case{3600, false}, Case{std::numeric_limits<int32_t>::min(), true},
                       Case{std::numeric_limits<int32_t>::max(), false}}) {
    SCOPED_TRACE(c.ttl);
    auto ad = std::make_shared<feed::AdsItem>();
    ad->set_brand_info("Acme");
    ad->set_brand_image_url("https://c.example.org/i.png");
    ad->set_disclaimer("Sponsored");
    ad->set_image_url("https://c.example.org/m.jpg");
    ad->set_title("Title ✓");
    ad->set_summary("Summary");
    ad->set_impression_url("https://a.example.org/imp?id=cr-1");
    ad->set_view_url("https://a.example.org/view?id=cr-1");
    ad->set_click_url("https://a.example.org/click?id=cr-1");
    ad->set_share_url("https://a.example.org/share?id=cr-1");
    ad->set_call_to_action_text("Install");
    ad->set_time_to_live(c.ttl);
    ad->set_creative_id("cr-1");
    ad->set_is_liked_by_current_user(c.liked);
    auto item = NativeAdsItem::to_java(env(), ad);
    const std::pair<const char*, std::string> strings[] = {
        {"getBrandInfo", "Acme"},
        {"getBrandImageUrl", "https://c.example.org/i.png"},
        {"getDisclaimer", "Sponsored"},
        {"getImageUrl", "https://c.example.org/m.jpg"},
        {"getTitle", "Title ✓"},
        {"getSummary", "Summary"},
        {"getImpressionUrl", "https://a.example.org/imp?id=cr-1"},
        {"getViewUrl", "https://a.example.org/view?id=cr-1"},
        {"getClickUrl", "https://a.example.org/click?id=cr-1"},
        {"getShareUrl", "https://a.example.org/share?id=cr-1"},
        {"getCallToActionText", "Install"},
        {"getCreativeId", "cr-1"},
    };
    for (const auto& [getter, expected] : strings) {
      auto value = call_object(item.get(), getter, "()Ljava/lang/String;");
      EXPECT_EQ(jnikit::String::to_native(env(), static_cast<jstring>(value.get())), expected)
          << getter;
    }
    const jint ttl =
        env()->CallIntMethod(item.get(), method_id(item.get(), "getTimeToLive", "()I"));
    check();
    const jboolean liked = env()->CallBooleanMethod(
        item.get(), method_id(item.get(), "getIsLikedByCurrentUser", "()Z"));
    check();
    EXPECT_EQ(ttl, c.ttl);
    EXPECT_EQ(liked, c.liked ? JNI_TRUE : JNI_FALSE);
    destroy(item.get());
  }
}

// The app's side of a feed API whose ads go through a recording Http.
struct JavaApp {
  JavaApp() {
    set_loops(services.get(), launcher.get(), ui.get());
    set_http(services.get(), http.get(), credentials.get());
    set_temp_io_model(services.get(), "ads_jni_");
    set_field(feed_services.get(), "applicationVariablesProvider",
              "Lcom/corvel/feed/ApplicationVariablesProvider;", variables.get());
  }
  ~JavaApp() { shut_down_loop(ui.get()); }
  LocalRef<jobject> create_feed_api() {
    LocalRef<jobject> api =
        feed_jni_testing::create_feed_api(services.get(), feed_services.get(), nullptr);
    check();
    return api;
  }
  // Answers request `n` of the recording Http with engine code 0 and `body`.
  void answer(size_t n, const std::string& body) {
    auto callbacks = list_field(http.get(), "callbacks");
    ASSERT_GT(callbacks.size(), n);
    auto codes = find("com/corvel/engine/foundation/HttpEngineCode");
    jfieldID success = env()->GetStaticFieldID(codes.get(), "SUCCESS",
                                               "Lcom/corvel/engine/foundation/HttpEngineCode;");
    check();
    LocalRef<jobject> code(env(), env()->GetStaticObjectField(codes.get(), success));
    ASSERT_FALSE(call_void(callbacks[n].get(), "onSuccess",
                           "(Lcom/corvel/engine/foundation/HttpEngineCode;Ljava/lang/String;)V",
                           code.get(), jstr(body).get()));
  }
  bool loop_threads_ended() { return feed_jni_testing::loop_threads_ended(launcher.get()); }

  LocalRef<jobject> services = make_object(std::string(kFoundationTesting) + "FakeServiceProvider");
  LocalRef<jobject> launcher = make_object(std::string(kFeedTesting) + "TrackingThreadLauncher");
  LocalRef<jobject> ui = make_object(std::string(kFoundationTesting) + "ExecutorEventLoop");
  LocalRef<jobject> http = make_object(std::string(kFoundationTesting) + "RecordingHttp");
  LocalRef<jobject> credentials =
      make_object(std::string(kFoundationTesting) + "FakeCredentialsProvider");
  LocalRef<jobject> feed_services =
      make_object(std::string(kFeedTesting) + "FakeFeedServiceProvider");
  LocalRef<jobject> variables =
      make_object(std::string(kFeedTesting) + "FakeApplicationVariablesProvider");
};

TEST_F(AdsBindingTest, AThrowingFetchCallbackLeavesTheOtherDeliveriesAlone) {
  JavaApp app;
  auto api = app.create_feed_api();
  auto adapter = call_object(api.get(), "getAdsAdapter", "()Lcom/corvel/feed/AdsAdapter;");
  ASSERT_TRUE(adapter);
  auto throwing = make_object(std::string(kFeedTesting) + "RecordingAdsFetchCallback");
  auto failure = make_object("java/lang/IllegalStateException", "(Ljava/lang/String;)V",
                             jstr("app failed").get());
  set_field(throwing.get(), "failWith", "Ljava/lang/RuntimeException;", failure.get());
  auto plain = make_object(std::string(kFeedTesting) + "RecordingAdsFetchCallback");
  auto viewed = make_object(std::string(kFeedTesting) + "RecordingMarkAsViewedCallback");

  ASSERT_FALSE(call_void(adapter.get(), "fetchAdsByLimit", kFetch, 2, nullptr, throwing.get()));
  ASSERT_FALSE(call_void(adapter.get(), "fetchAdsByLimit", kFetch, 2, nullptr, plain.get()));
  ASSERT_FALSE(call_void(adapter.get(), "likeAd", "(Ljava/lang/String;)V", jstr("cr-2").get()));
  const char* ads = R"({"ads": [{"id": "cr-1", "ttl": 60}, {"id": "cr-2", "ttl": -1}]})";
  app.answer(0, ads);
  ASSERT_TRUE(await(throwing.get(), 1));
  app.answer(1, ads);
  ASSERT_TRUE(await(plain.get(), 1));
  ASSERT_FALSE(call_void(adapter.get(), "markAdsAsViewed", kMarkAsViewed, nullptr, viewed.get()));
  ASSERT_TRUE(await(viewed.get(), 1));

  auto lists = list_field(plain.get(), "lists");
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(list_size(lists[0].get()), 2);
  auto second = list_get(lists[0].get(), 1);
  auto creative_id = call_object(second.get(), "getCreativeId", "()Ljava/lang/String;");
  EXPECT_EQ(jnikit::String::to_native(env(), static_cast<jstring>(creative_id.get())), "cr-2");
  EXPECT_EQ(env()->CallBooleanMethod(second.get(),
                                     method_id(second.get(), "getIsLikedByCurrentUser", "()Z")),
            JNI_TRUE);
  check();
  EXPECT_EQ(error_codes(plain.get()), std::vector<int>{-1});
  EXPECT_EQ(error_codes(viewed.get()), std::vector<int>{5});
  // Only the two fetches went out; the empty viewed ad sent nothing.
  auto requests = list_texts(app.http.get(), "requests");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].find("/v1/ads/fetch?appId=42&appSecret=s3cr3t&ua=UA&loc=en_US&adloc=0"
                             "&count=2&ver=1.2.3"),
            std::string::npos)
      << requests[0];

  auto thrown_lists = list_field(throwing.get(), "lists");
  for (jobject list : {thrown_lists[0].get(), lists[0].get()}) {
    for (jint i = 0; i < list_size(list); ++i) destroy(list_get(list, i).get());
  }
  // Each answered request holds the adapter's loop until the app lets go
  // of its callback.
  for (const auto& callback : list_field(app.http.get(), "callbacks")) destroy(callback.get());
  destroy(adapter.get());
  destroy(api.get());
  EXPECT_TRUE(app.loop_threads_ended());
}

}  // namespace
