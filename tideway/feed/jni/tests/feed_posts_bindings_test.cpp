// The feed posts bindings inside a JVM: the post item's getters, the link
// preview's, the collection's item list, and the posts adapter's natives
// over a feed API made from Java fakes of the app (its Http and credentials
// answered by the test).
#include <gtest/gtest.h>
#include <jvmtest.h>
#include <stdlib.h>

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "engine_foundation/log.h"
#include "feed/feed_post_item.h"
#include "feed/feed_post_items_collection.h"
#include "feed_jni/native_feed_post_item.h"
#include "feed_jni/native_feed_post_items_collection.h"
#include "feed_jni_testing.h"
#include "jnikit/exception.h"
#include "jnikit/marshal.h"
#include "jnikit/testing.h"
#include "jvm_helpers.h"
#include "tidejson/parser.h"

namespace {

using namespace jnikit_generated;
using namespace jvm_helpers;
using namespace feed_jni_testing;
using jnikit::LocalRef;

const char kFetch[] =
    "(Lcom/corvel/feed/FeedPostsFetchType;Lcom/corvel/feed/FeedPostsFetchSortType;"
    "Lcom/corvel/feed/FeedPostsCallback;)V";

const char kFullPost[] = R"({"type": 1,
  "data": {"groupId": "g1", "groupUri": "pg:cats", "creatorIcn": "icn1", "groupName": "Cats",
           "seq": 42, "tok": "12345678901234", "date": 1500000000000, "txt": "hello",
           "mediaType": 1, "objid": "obj1", "likeCount": 7, "isLiked": 1, "creatorName": "Ann",
           "clientInfo": "{\"Title\": \"T\", \"URL\": \"https://www.example.org/a/b\", \"ThumbnailURL\": \"https://t.example.org/x.jpg\", \"Type\": \"audio\"}"},
  "share": {"url": "https://s.example.org/p/1"}})";

std::shared_ptr<feed::FeedPostItem> item_of(const std::string& text) {
  std::string err;
  return feed::parse_feed_post_item(tidejson::from_text(text, err));
}

// The constant `name` of the Java enum at `path`.
LocalRef<jobject> constant(const std::string& path, const char* name) {
  auto clazz = find(path);
  const std::string signature = "L" + path + ";";
  jfieldID id = env()->GetStaticFieldID(clazz.get(), name, signature.c_str());
  check();
  LocalRef<jobject> value(env(), env()->GetStaticObjectField(clazz.get(), id));
  check();
  return value;
}

jint ordinal_of(jobject e) {
  const jint n = env()->CallIntMethod(e, method_id(e, "ordinal", "()I"));
  check();
  return n;
}

// The Java getter `name` of `object` returning `signature`'s type, as text:
// strings as themselves ("<null>" for null), numbers in decimal, enums as
// "#<ordinal>", objects as their class name.
std::string get_as_text(jobject object, const char* name, const char* signature) {
  const std::string result = std::string(signature).substr(2);
  jmethodID id = method_id(object, name, signature);
  std::string text;
  if (result == "I") {
    const jint v = env()->CallIntMethod(object, id);
    check();
    text = std::to_string(v);
  } else if (result == "J") {
    const jlong v = env()->CallLongMethod(object, id);
    check();
    text = std::to_string(v);
  } else if (result == "Z") {
    const jboolean v = env()->CallBooleanMethod(object, id);
    check();
    text = v ? "true" : "false";
  } else {
    LocalRef<jobject> value(env(), env()->CallObjectMethod(object, id));
    check();
    if (!value) return "<null>";
    if (result == "Ljava/lang/String;")
      return jnikit::String::to_native(env(), static_cast<jstring>(value.get()));
    LocalRef<jclass> clazz(env(), env()->GetObjectClass(value.get()));
    if (env()->IsAssignableFrom(clazz.get(), find("java/lang/Enum").get())) {
      return "#" + std::to_string(ordinal_of(value.get()));
    }
    return class_name(value.get());
  }
  return text;
}

const auto* const kLibraryEnvironment = testing::AddGlobalTestEnvironment(new LibraryEnvironment);

TEST(FeedPostItemBinding, TheNineteenGettersPassEveryValueThrough) {
  auto full = NativeFeedPostItem::to_java(env(), item_of(kFullPost));
  auto sparse = NativeFeedPostItem::to_java(
      env(), item_of(R"({"type": 1, "data": {"tok": "-5", "seq": -2147483648, "mediaType": 8,
                          "txt": "", "date": -1}, "share": {}})"));
  auto bare = NativeFeedPostItem::to_java(env(), item_of(R"({"type": 2})"));
  auto no_data = NativeFeedPostItem::to_java(env(), item_of(R"({"type": 1})"));
  const struct {
    const char* name;
    const char* signature;
    std::string full, sparse, bare;  // an item without "data" answers as `bare`, but is a POST
  } table[] = {
      {"getConversationId", "()Ljava/lang/String;", "g1", "", ""},
      {"getConversationUri", "()Ljava/lang/String;", "pg:cats", "", ""},
      {"getConversationIconObjectId", "()Ljava/lang/String;", "icn1", "", ""},
      {"getConversationIconUrl", "()Ljava/lang/String;",
       item_of(kFullPost)->get_conversation_icon_url(), "", ""},
      {"getConversationName", "()Ljava/lang/String;", "Cats", "", ""},
      {"getMessageSequence", "()I", "42", "-2147483648", "-1"},
      {"getMessageToken", "()J", "12345678901234", "-5", "-1"},
      {"getMessageTimestamp", "()J", "1500000000000", "-1", "-1"},
      {"getMessageText", "()Ljava/lang/String;", "hello", "", ""},
      {"getMediaType", "()Lcom/corvel/feed/FeedPostMediaType;", "#0", "#2", "#0"},
      {"getObjectId", "()Ljava/lang/String;", "obj1", "", ""},
      {"getMediaDownloadUrl", "()Ljava/lang/String;", item_of(kFullPost)->get_media_download_url(),
       "", ""},
      {"getThumbnailDownloadUrl", "()Ljava/lang/String;",
       item_of(kFullPost)->get_thumbnail_download_url(), "", ""},
      {"getShareUrl", "()Ljava/lang/String;", "https://s.example.org/p/1", "", ""},
      {"getLikeCount", "()I", "7", "-1", "-1"},
      {"getIsLikedByCurrentUser", "()Z", "true", "false", "false"},
      {"getCreatorName", "()Ljava/lang/String;", "Ann", "", ""},
      {"getItemType", "()Lcom/corvel/feed/FeedPostItemType;", "#0", "#0", "#1"},
      {"getUrl", "()Lcom/corvel/feed/FeedPostUrlItem;", "com.corvel.feed.FeedPostUrlItem$CppProxy",
       "<null>", "<null>"},
  };
  ASSERT_FALSE(table[3].full.empty());
  ASSERT_FALSE(table[11].full.empty());
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(get_as_text(full.get(), row.name, row.signature), row.full);
    EXPECT_EQ(get_as_text(sparse.get(), row.name, row.signature), row.sparse);
    EXPECT_EQ(get_as_text(bare.get(), row.name, row.signature), row.bare);
    EXPECT_EQ(get_as_text(no_data.get(), row.name, row.signature),
              std::string(row.name) == "getItemType" ? "#0" : row.bare);
  }
  for (jobject o : {full.get(), sparse.get(), bare.get(), no_data.get()})
    call_void(o, "destroy", "()V");
}

TEST(FeedPostItemBinding, TheLinkPreviewIsOneJavaObjectWhileReachableAndAnswersItsGetters) {
  auto item = NativeFeedPostItem::to_java(env(), item_of(kFullPost));
  auto url = call_object(item.get(), "getUrl", "()Lcom/corvel/feed/FeedPostUrlItem;");
  auto again = call_object(item.get(), "getUrl", "()Lcom/corvel/feed/FeedPostUrlItem;");
  ASSERT_TRUE(url && again);
  EXPECT_TRUE(env()->IsSameObject(url.get(), again.get()));
  EXPECT_EQ(get_as_text(url.get(), "getUrl", "()Ljava/lang/String;"),
            "https://www.example.org/a/b");
  EXPECT_EQ(get_as_text(url.get(), "getDomain", "()Ljava/lang/String;"), "example.org");
  EXPECT_EQ(get_as_text(url.get(), "getThumbnailUrl", "()Ljava/lang/String;"),
            "https://t.example.org/x.jpg");
  EXPECT_EQ(get_as_text(url.get(), "getTitle", "()Ljava/lang/String;"), "T");
  EXPECT_EQ(get_as_text(url.get(), "getMediaType", "()Lcom/corvel/feed/FeedPostUrlItemMediaType;"),
            "#2");  // audio
  call_void(url.get(), "destroy", "()V");
  call_void(item.get(), "destroy", "()V");
}

TEST(FeedPostItemsCollectionBinding, TheItemListIsANewArrayListOfTheSameItemObjects) {
  const char* signature = "()Ljava/util/ArrayList;";
  auto empty = NativeFeedPostItemsCollection::to_java(
      env(), std::make_shared<feed::FeedPostItemsCollection>());
  auto none = call_object(empty.get(), "getFeedPostItems", signature);
  ASSERT_TRUE(none);
  EXPECT_EQ(class_name(none.get()), "java.util.ArrayList");
  EXPECT_EQ(list_size(none.get()), 0);

  auto native = std::make_shared<feed::FeedPostItemsCollection>();
  native->set_feed_post_items({item_of(kFullPost), nullptr, item_of(R"({"type": 2})")});
  auto collection = NativeFeedPostItemsCollection::to_java(env(), native);
  auto first = call_object(collection.get(), "getFeedPostItems", signature);
  auto second = call_object(collection.get(), "getFeedPostItems", signature);
  EXPECT_FALSE(env()->IsSameObject(first.get(), second.get()));
  EXPECT_EQ(list_size(first.get()), 3);
  for (jint i = 0; i < 3; ++i) {
    auto a = list_get(first.get(), i);
    auto b = list_get(second.get(), i);
    EXPECT_EQ(static_cast<bool>(a), i != 1);
    EXPECT_TRUE(env()->IsSameObject(a.get(), b.get())) << i;
  }
  call_void(empty.get(), "destroy", "()V");
  call_void(collection.get(), "destroy", "()V");
}

// The app's side of a feed API with the Http and credentials the test
// answers.
struct JavaApp {
  JavaApp() {
    set_loops(services.get(), launcher.get(), ui.get());
    set_http(services.get(), http.get(), credentials.get());
    set_temp_io_model(services.get(), "feed_posts_jni_");
    set_field(services.get(), "logger", "Lcom/corvel/engine/foundation/LoggerOutput;",
              output.get());
    set_field(feed_services.get(), "applicationVariablesProvider",
              "Lcom/corvel/feed/ApplicationVariablesProvider;", variables.get());
    api = create_feed_api(services.get(), feed_services.get(), configuration.get());
    check();
    adapter = call_object(
        api.get(), "getFeedPostsAdapter",
        "(Lcom/corvel/feed/FeedPostsInitialDataListener;)Lcom/corvel/feed/FeedPostsAdapter;",
        nullptr);
  }
  ~JavaApp() {
    // The app's Http and credentials provider keep the native callbacks
    // they were given, and each holds its request and so its adapter's loop:
    // let go of them as the app would, so that every loop ends.
    for (const auto& callback : list_field(http.get(), "callbacks")) destroy(callback.get());
    for (const auto& callback : list_field(credentials.get(), "callbacks")) {
      destroy(callback.get());
    }
    call_void(adapter.get(), "destroy", "()V");
    call_void(api.get(), "destroy", "()V");
    shut_down_loop(ui.get());
    // The loops end on their own threads, which run native code until then:
    // the registry goes only after they have ended.
    EXPECT_TRUE(loop_threads_ended(launcher.get())) << "a loop thread is still running";
    engine_foundation::destroy_registry();
  }
  // fetchFeedPosts(type, DEFAULT, callback); the throwable it raised, if any.
  LocalRef<jthrowable> fetch(const char* type, jobject callback) {
    auto fetch_type =
        type ? constant("com/corvel/feed/FeedPostsFetchType", type) : LocalRef<jobject>();
    auto sort = constant("com/corvel/feed/FeedPostsFetchSortType", "DEFAULT");
    return call_void(adapter.get(), "fetchFeedPosts", kFetch, fetch_type.get(), sort.get(),
                     callback);
  }
  std::vector<std::string> requests() { return list_texts(http.get(), "requests"); }
  // Answers request n through its HttpCallback.
  void answer(size_t n, const char* body) {
    auto callbacks = list_field(http.get(), "callbacks");
    ASSERT_GT(callbacks.size(), n);
    auto code = constant("com/corvel/engine/foundation/HttpEngineCode", "SUCCESS");
    auto text = jnikit::String::to_java(env(), body);
    ASSERT_FALSE(call_void(callbacks[n].get(), "onSuccess",
                           "(Lcom/corvel/engine/foundation/HttpEngineCode;Ljava/lang/String;)V",
                           code.get(), text.get()));
  }
  void fail(size_t n) {
    auto callbacks = list_field(http.get(), "callbacks");
    ASSERT_GT(callbacks.size(), n);
    auto code = constant("com/corvel/engine/foundation/HttpEngineCode", "NO_CONNECTION");
    ASSERT_FALSE(call_void(callbacks[n].get(), "onNetworkError",
                           "(Lcom/corvel/engine/foundation/HttpEngineCode;)V", code.get()));
  }

  LocalRef<jobject> services = make_object(std::string(kFoundationTesting) + "FakeServiceProvider");
  LocalRef<jobject> launcher = make_object(std::string(kFeedTesting) + "TrackingThreadLauncher");
  LocalRef<jobject> ui = make_object(std::string(kFoundationTesting) + "ExecutorEventLoop");
  LocalRef<jobject> http = make_object(std::string(kFoundationTesting) + "RecordingHttp");
  LocalRef<jobject> credentials =
      make_object(std::string(kFoundationTesting) + "FakeCredentialsProvider");
  LocalRef<jobject> output = make_object(std::string(kFoundationTesting) + "RecordingLoggerOutput");
  LocalRef<jobject> feed_services =
      make_object(std::string(kFeedTesting) + "FakeFeedServiceProvider");
  LocalRef<jobject> variables =
      make_object(std::string(kFeedTesting) + "FakeApplicationVariablesProvider");
  LocalRef<jobject> configuration =
      make_object(std::string(kFoundationTesting) + "FakeEnvironmentVariableConfiguration");
  LocalRef<jobject> api;
  LocalRef<jobject> adapter;
};

struct Result {
  LocalRef<jobject> collection;
  int error_code = -1;  // -1: null error
  std::string thread;
  bool arrived = false;
};

Result await(jobject callback, int n) {
  Result r;
  auto result = call_object(callback, "await",
                            "(I)Lcom/corvel/feed/testing/RecordingFeedPostsCallback$Result;", n);
  if (!result) return r;
  r.arrived = true;
  r.collection = get_field(result.get(), "collection", "Lcom/corvel/feed/FeedPostItemsCollection;");
  auto error = get_field(result.get(), "error", "Lcom/corvel/engine/foundation/Error;");
  r.error_code = code_of(error.get());
  auto thread = get_field(result.get(), "thread", "Ljava/lang/String;");
  r.thread = jnikit::String::to_native(env(), static_cast<jstring>(thread.get()));
  return r;
}

jint size_of(jobject collection) {
  auto list = call_object(collection, "getFeedPostItems", "()Ljava/util/ArrayList;");
  return list_size(list.get());
}

LocalRef<jobject> new_callback() {
  return make_object(std::string(kFeedTesting) + "RecordingFeedPostsCallback");
}

class FeedPostsAdapterBinding : public testing::Test {
 protected:
  JavaApp app;
};

TEST_F(FeedPostsAdapterBinding, SuccessAndFailureReachTheCallbackOnTheUiThread) {
  auto callback = new_callback();
  ASSERT_FALSE(app.fetch("GENERIC", callback.get()));
  ASSERT_EQ(app.requests().size(), 1u);
  EXPECT_NE(app.requests()[0].find("get_generic_feed?cc=US&sort=0&appId=42&appSecret=s3cr3t"),
            std::string::npos);
  app.answer(0, R"({"result": 0, "feed": [{"type": 2}]})");
  auto ok = await(callback.get(), 0);
  ASSERT_TRUE(ok.arrived);
  EXPECT_EQ(ok.error_code, -1);
  ASSERT_TRUE(ok.collection);
  EXPECT_EQ(size_of(ok.collection.get()), 1);
  EXPECT_NE(ok.thread, "main");
  EXPECT_NE(ok.thread, "feed_posts_adapter_bg_event_loop");

  auto failed = new_callback();
  ASSERT_FALSE(app.fetch("GENERIC", failed.get()));
  app.fail(1);
  auto bad = await(failed.get(), 0);
  ASSERT_TRUE(bad.arrived);
  EXPECT_EQ(bad.error_code, 4);
  ASSERT_TRUE(bad.collection);
  EXPECT_EQ(size_of(bad.collection.get()), 0);
  EXPECT_EQ(bad.thread, ok.thread);
}

TEST_F(FeedPostsAdapterBinding, APersonalisedFetchWithoutTokenGivesNullAndCodeTwo) {
  auto callback = new_callback();
  ASSERT_FALSE(app.fetch("PERSONALIZED", callback.get()));
  auto callbacks = list_field(app.credentials.get(), "callbacks");
  ASSERT_EQ(callbacks.size(), 1u);
  auto failed = constant("com/corvel/engine/foundation/CredentialsRequestStatus", "FAILED");
  ASSERT_FALSE(
      call_void(callbacks[0].get(), "onFetchingCredentials",
                "(Ljava/util/HashMap;Lcom/corvel/engine/foundation/CredentialsRequestStatus;)V",
                nullptr, failed.get()));
  auto r = await(callback.get(), 0);
  ASSERT_TRUE(r.arrived);
  EXPECT_FALSE(r.collection);
  EXPECT_EQ(r.error_code, 2);
  EXPECT_TRUE(app.requests().empty());
}

TEST_F(FeedPostsAdapterBinding, ANullCallbackFetchesNothingAndANullTypeThrowsAnError) {
  EXPECT_FALSE(app.fetch("GENERIC", nullptr));
  auto callback = new_callback();
  auto thrown = app.fetch(nullptr, callback.get());
  ASSERT_TRUE(thrown);
  EXPECT_EQ(class_name(thrown.get()), "java.lang.Error");
  EXPECT_TRUE(app.requests().empty());
  EXPECT_EQ(list_field(app.credentials.get(), "callbacks").size(), 0u);
}

TEST_F(FeedPostsAdapterBinding, ANullStringFromTheAppsVariablesThrowsAnErrorAndFetchesNothing) {
  set_field(app.variables.get(), "countryCode", "Ljava/lang/String;", nullptr);
  auto thrown = app.fetch("GENERIC", new_callback().get());
  ASSERT_TRUE(thrown);
  EXPECT_EQ(class_name(thrown.get()), "java.lang.Error");
  EXPECT_TRUE(app.requests().empty());
}

TEST_F(FeedPostsAdapterBinding, ACallbackThatThrowsLeavesTheOtherDeliveries) {
  auto throwing = new_callback();
  auto failure = make_object("java/lang/IllegalStateException", "(Ljava/lang/String;)V",
                             jnikit::String::to_java(env(), "app failed").get());
  set_field(throwing.get(), "throwWith", "Ljava/lang/RuntimeException;", failure.get());
  auto calm = new_callback();
  ASSERT_FALSE(app.fetch("GENERIC", throwing.get()));
  ASSERT_FALSE(app.fetch("GENERIC", calm.get()));
  app.answer(0, R"({"result": 0, "feed": []})");
  app.answer(1, R"({"result": 0, "feed": []})");
  EXPECT_TRUE(await(throwing.get(), 0).arrived);
  auto r = await(calm.get(), 0);
  ASSERT_TRUE(r.arrived);
  EXPECT_EQ(r.error_code, -1);
}

TEST_F(FeedPostsAdapterBinding, LikesCrossAndANullUriThrowsAnError) {
  auto uri = jnikit::String::to_java(env(), "pg:cats");
  EXPECT_FALSE(
      call_void(app.adapter.get(), "likePublicChatPost", "(Ljava/lang/String;I)V", uri.get(), 42));
  auto callback = new_callback();
  ASSERT_FALSE(app.fetch("GENERIC", callback.get()));
  app.answer(0, R"({"result": 0, "feed": [{"type": 1, "data": {"groupUri": "pg:cats", "seq": 42,
                "likeCount": 0}, "share": {}}]})");
  auto r = await(callback.get(), 0);
  ASSERT_TRUE(r.arrived && r.collection);
  auto list = call_object(r.collection.get(), "getFeedPostItems", "()Ljava/util/ArrayList;");
  auto item = list_get(list.get(), 0);
  EXPECT_EQ(get_as_text(item.get(), "getIsLikedByCurrentUser", "()Z"), "true");
  EXPECT_EQ(get_as_text(item.get(), "getLikeCount", "()I"), "1");

  auto thrown =
      call_void(app.adapter.get(), "unlikePublicChatPost", "(Ljava/lang/String;I)V", nullptr, 42);
  ASSERT_TRUE(thrown);
  EXPECT_EQ(class_name(thrown.get()), "java.lang.Error");
}

}  // namespace
