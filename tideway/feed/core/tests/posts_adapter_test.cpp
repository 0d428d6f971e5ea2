// The feed posts adapter over fakes of the app: the offline feed to the
// listener, generic and personalised fetches, the error table, the likes
// merge, storing after delivery, the UI thread, and results after release.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "adapter_services.h"
#include "engine_foundation/event_loop_cpp.h"
#include "engine_foundation/service_provider.h"
#include "engine_foundation_gen/service_provider.h"
#include "fakes.h"
#include "feed/feed_post_item.h"
#include "feed/feed_posts_adapter.h"
#include "feed/record_file.h"
#include "feed/request_error.h"
#include "feed_fakes.h"
#include "feed_gen/application_variables_provider.h"

namespace {

namespace gen = engine_foundation_gen;
using feed_gen::feed_posts_fetch_sort_type;
using feed_gen::feed_posts_fetch_type;
using Items = feed::FeedPostItemsCollection::Items;

using adapter_services::AppServices;
using adapter_services::FeedServices;

// One delivery to a callback or the listener.
struct Delivery {
  // Null and empty differ: a failed sign-in delivers null, a failed request an empty collection.
  std::shared_ptr<feed_gen::FeedPostItemsCollection> collection;
  gen::optional<gen::Error> error;
  // The thread the delivery came in on, compared with the fake UI loop's thread.
  std::thread::id thread;
};

using Recorder = adapter_services::Recorder<Delivery>;

class Callback final : public feed_gen::FeedPostsCallback, public Recorder {
 public:
  void on_fetch_feed_posts(const std::shared_ptr<feed_gen::FeedPostItemsCollection>& collection,
                           const gen::optional<gen::Error>& error) override {
    add({collection, error, std::this_thread::get_id()});
  }
};

class Listener final : public feed_gen::FeedPostsInitialDataListener, public Recorder {
 public:
  void on_fetch_offline_feed_posts(
      const std::shared_ptr<feed_gen::FeedPostItemsCollection>& collection) override {
    // The listener's interface carries no error, so none is recorded.
    add({collection, gen::nullopt, std::this_thread::get_id()});
  }
};

// Builds one feed entry of type 1. The uri goes in unescaped, so it must not contain quotes or
// backslashes; is_liked is 0 or 1, as in the service's answer.
std::string post(const std::string& uri, int seq, int like_count, int is_liked) {
  return R"({"type": 1, "data": {"groupUri": ")" + uri + R"(", "seq": )" + std::to_string(seq) +
         R"(, "tok": "12345678901234", "likeCount": )" + std::to_string(like_count) +
         R"(, "isLiked": )" + std::to_string(is_liked) +
         R"(, "txt": "hi"}, "share": {"url": "u"}})";
}

std::string answer(const std::vector<std::string>& posts) {
  std::string text = R"({"result": 0, "feed": [)";
  // The comma goes before each post but the first, so an empty list gives a valid answer with
  // "feed": [].
  for (size_t i = 0; i < posts.size(); ++i) text += (i ? ", " : "") + posts[i];
  return text + "]}";
}

// A null collection becomes an empty list here, so a test for which the difference matters must
// check the collection itself.
Items items_of(const Delivery& d) {
  return d.collection ? d.collection->get_feed_post_items() : Items{};
}

class PostsAdapterTest : public testing::Test {
 protected:
  // The app gets the fixture's launcher, so its loops and feed_loop are started by one object
  // whose names and end the tests can watch. Separate cache and permanent directories show which
  // of them a file was written to.
  PostsAdapterTest() {
    app->launcher = launcher;
    app->io_model = std::make_shared<fakes::IoModel>(cache, permanent);
  }
  ~PostsAdapterTest() override {
    // Adapters and the foundation's loop first; the launcher joins last.
    foundation.reset();
    feed_loop.reset();
  }
  std::shared_ptr<feed::FeedPostsAdapter> make_adapter(
      std::shared_ptr<feed_gen::FeedPostsInitialDataListener> listener = nullptr) {
    return std::make_shared<feed::FeedPostsAdapter>(foundation, feed_services, listener);
  }
  std::string offline_path() const { return cache + "/" + feed::kOfflineFeedFileName; }
  // Fetches through `adapter` and has the server answer `body`.
  Delivery fetch_answered(feed::FeedPostsAdapter& adapter, const std::string& body) {
    auto callback = std::make_shared<Callback>();
    // The number of requests sent so far is the index of the one this fetch will send. That holds
    // as long as no other fetch runs at the same time.
    const size_t n = app->http->urls().size();
    adapter.fetch_feed_posts(feed_posts_fetch_type::GENERIC, feed_posts_fetch_sort_type::DEFAULT,
                             callback);
    app->http->answer(n, body);
    // Returns at the delivery. Storing comes after it, so a test that reads the offline file has
    // to call settle() first.
    return callback->wait(0);
  }
  // Every result of the background loop before this one is complete once
  // a later failed fetch of the same adapter was delivered.
  void settle(feed::FeedPostsAdapter& adapter) {
    auto callback = std::make_shared<Callback>();
    const size_t n = app->http->urls().size();
    adapter.fetch_feed_posts(feed_posts_fetch_type::GENERIC, feed_posts_fetch_sort_type::DEFAULT,
                             callback);
    app->http->fail(n, gen::http_engine_code::NO_CONNECTION);
    callback->wait(0);
  }

  // Declared first and therefore destroyed last, after the objects whose loops it started.
  std::shared_ptr<fakes::ThreadLauncher> launcher = std::make_shared<fakes::ThreadLauncher>();
  fakes::ScopedLogCapture log;
  std::string cache = feed_fakes::make_temp_dir();
  // Where the like file goes; the offline feed goes to cache.
  std::string permanent = feed_fakes::make_temp_dir();
  std::shared_ptr<AppServices> app = std::make_shared<AppServices>();
  std::shared_ptr<FeedServices> feed_services = std::make_shared<FeedServices>("UA");
  // Shared with the foundation. The adapter starts a second loop of its own, so two names are seen
  // at the launcher.
  std::shared_ptr<engine_foundation::EventLoopCpp> feed_loop =
      std::make_shared<engine_foundation::EventLoopCpp>(launcher, "feed_bg_event_loop");
  std::shared_ptr<engine_foundation::ServiceProvider> foundation =
      std::make_shared<engine_foundation::ServiceProvider>(app, feed_loop);
};

TEST_F(PostsAdapterTest, AnEmptyCallbackStartsNothing) {
  auto adapter = make_adapter();
  adapter->fetch_feed_posts(feed_posts_fetch_type::GENERIC, feed_posts_fetch_sort_type::DEFAULT,
                            nullptr);
  adapter->fetch_feed_posts(feed_posts_fetch_type::PERSONALIZED,
                            feed_posts_fetch_sort_type::DEFAULT, nullptr);
  EXPECT_TRUE(app->http->urls().empty());
  // The personalised fetch stops before it even looks for credentials.
  EXPECT_EQ(app->credentials->reads, 0);
}

TEST_F(PostsAdapterTest, AGenericSuccessArrivesOnTheUiThreadAndIsStoredForTheNextStart) {
  auto adapter = make_adapter();
  // The order is the order of starting: the fixture's loop first, then the one the adapter makes.
  EXPECT_EQ(launcher->names,
            (std::vector<std::string>{"feed_bg_event_loop", "feed_posts_adapter_bg_event_loop"}));
  auto d = fetch_answered(*adapter, answer({post("pg:cats", 42, 3, 0), R"({"type": 2})"}));
  EXPECT_EQ(d.thread, app->ui->thread_id());
  EXPECT_FALSE(d.error);
  auto items = items_of(d);
  // The marker is delivered to the app along with the post, although it is not stored.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->get_message_token(), 12345678901234);
  ASSERT_EQ(app->http->urls().size(), 1u);
  EXPECT_NE(
      app->http->urls()[0].find("/pgws/get_generic_feed?cc=US&sort=0&appId=42&appSecret=s3cr3t"),
      std::string::npos);

  // The callback has been called, but the file may not be written yet.
  settle(*adapter);
  const std::string stored = feed_fakes::read_file(offline_path());
  // The file is the text of the first item with no separator after it, which shows that the marker
  // was left out.
  EXPECT_EQ(stored,
            feed::feed_post_item_to_json(std::static_pointer_cast<feed::FeedPostItem>(items[0]))
                .to_text());
}

TEST_F(PostsAdapterTest, PersonalisedFetchesWithStoredCredentialsAfterASignInOrNotAtAll) {
  // Stored credentials: the token goes into the request at once.
  app->credentials->stored = std::unordered_map<std::string, std::string>{{"auth_token", "ab+c/="}};
  auto adapter = make_adapter();
  auto callback = std::make_shared<Callback>();
  adapter->fetch_feed_posts(feed_posts_fetch_type::PERSONALIZED, feed_posts_fetch_sort_type::SORTED,
                            callback);
  ASSERT_EQ(app->http->urls().size(), 1u);
  // The token "ab+c/=" has three characters that mean something in a query, and they arrive as
  // %2b, %2f and %3d. SORTED becomes sort=1.
  EXPECT_NE(
      app->http->urls()[0].find("get_personalized_feed?auth_token=ab%2bc%2f%3d&cc=US&sort=1&"),
      std::string::npos);
  // With stored credentials no sign-in is asked for.
  EXPECT_TRUE(app->credentials->callbacks.empty());
  app->http->answer(0, answer({}));
  EXPECT_FALSE(callback->wait(0).error);

  // None stored: a sign-in (reason 2) first, answered from another thread.
  app->credentials->stored = gen::nullopt;
  auto signed_in = std::make_shared<Callback>();
  adapter->fetch_feed_posts(feed_posts_fetch_type::PERSONALIZED,
                            feed_posts_fetch_sort_type::DEFAULT, signed_in);
  ASSERT_EQ(app->credentials->callbacks.size(), 1u);
  EXPECT_EQ(app->credentials->reasons, std::vector<int>{2});
  // The callback is copied into the thread, and the join makes sure it has returned before the
  // server's answer is given.
  std::thread([cb = app->credentials->callbacks[0]] {
    cb->on_fetching_credentials(std::unordered_map<std::string, std::string>{{"auth_token", ""}},
                                gen::credentials_request_status::SUCCESS);
  }).join();
  // Index 1, as the first fetch of this test was request 0.
  app->http->answer(1, answer({}));
  EXPECT_FALSE(signed_in->wait(0).error);
  // An empty token from a successful sign-in is sent as it is; success is judged by the status,
  // not by the token's length.
  EXPECT_NE(app->http->urls()[1].find("get_personalized_feed?auth_token=&cc=US"),
            std::string::npos);

  // A failed sign-in: no request, a null collection and code 2, one line.
  auto failed = std::make_shared<Callback>();
  // Drops the lines of the two fetches above, so the count at the end belongs to the failed
  // sign-in.
  log.capture->clear();
  adapter->fetch_feed_posts(feed_posts_fetch_type::PERSONALIZED,
                            feed_posts_fetch_sort_type::DEFAULT, failed);
  ASSERT_EQ(app->credentials->callbacks.size(), 2u);
  app->credentials->callbacks[1]->on_fetching_credentials(gen::nullopt,
                                                          gen::credentials_request_status::FAILED);
  auto d = failed->wait(0);
  EXPECT_EQ(d.thread, app->ui->thread_id());
  // No request was made, so there is no collection at all, not an empty one.
  EXPECT_FALSE(d.collection);
  ASSERT_TRUE(d.error);
  EXPECT_EQ(d.error->error_code, 2);
  EXPECT_EQ(app->http->urls().size(), 2u);
  const auto messages = log.capture->messages();
  // The text is compared letter by letter, so its spelling here has to match the one that is
  // logged.
  EXPECT_EQ(
      std::count(
          messages.begin(), messages.end(),
          "Failed to fetch credentials - on personlalized feed fetch. Required param. Abort."),
      1);
}

TEST_F(PostsAdapterTest, StatusesMapToTheErrorCodesOfTheTable) {
  // Status 0 is success and gives no error. Code 5 is the general one: besides 1000 to 1002 it
  // takes values with no row of their own meaning, such as 7 and -1.
  const struct {
    int status;
    int code;  // -1: no error
  } table[] = {{0, -1},   {1004, 0}, {1006, 1}, {1005, 2}, {12, 3}, {1007, 4},
               {1000, 5}, {1001, 5}, {1002, 5}, {7, 5},    {-1, 5}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.status);
    auto error = feed::error_for_request_status(
        static_cast<engine_foundation::EngineRequestStatusCodes>(row.status));
    // -1 stands for "no error" because the real codes run from 0 to 5, so an error with code 0 is
    // not taken for success.
    EXPECT_EQ(error ? error->error_code : -1, row.code);
  }
}

TEST_F(PostsAdapterTest, AFailedFetchDeliversAnEmptyCollectionAndLeavesTheOfflineFile) {
  // A known file put there before the adapter is made; the failed fetches must leave it exactly
  // like this.
  ASSERT_TRUE(feed::replace_record_file(offline_path(), R"({"type": 0})"));
  auto adapter = make_adapter();
  adapter->like_public_chat_post("pg:cats", 1);
  struct Case {
    const char* name;
    // With 0 the body is what counts; another code makes the request a failure whatever the body
    // says.
    int engine;  // -1: network error "no connection"
    std::string body;
    int code;
  } cases[] = {
      {"no connection", -1, "", 4},
      {"engine failure", 2, "", 5},
      {"body not JSON", 0, "<html>", 5},
      {"result 3", 0, R"({"result": 3})", 5},
  };
  size_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto callback = std::make_shared<Callback>();
    adapter->fetch_feed_posts(feed_posts_fetch_type::GENERIC, feed_posts_fetch_sort_type::DEFAULT,
                              callback);
    // Requests are numbered across all the cases, so n moves on by one each time.
    auto request = app->http->wait_for(n++).callback;
    ASSERT_TRUE(request);
    if (c.engine < 0) {
      request->on_network_error(gen::http_engine_code::NO_CONNECTION);
    } else {
      // An engine failure also arrives through on_success, with a code other than 0, so the
      // adapter has to look at the code before the body.
      request->on_success(static_cast<gen::http_engine_code>(c.engine), c.body);
    }
    auto d = callback->wait(0);
    EXPECT_EQ(d.thread, app->ui->thread_id());
    // Unlike a failed sign-in, a failed request delivers a collection, an empty one, together with
    // the error.
    ASSERT_TRUE(d.collection);
    EXPECT_TRUE(items_of(d).empty());
    ASSERT_TRUE(d.error);
    EXPECT_EQ(d.error->error_code, c.code);
  }
  // Waits until the results above are fully handled, so a wrong write would be in the file by now.
  settle(*adapter);
  EXPECT_EQ(feed_fakes::read_file(offline_path()), R"({"type": 0})");
}

TEST_F(PostsAdapterTest, LocalLikesAreLaidOverWhatTheServerSends) {
  auto adapter = make_adapter();
  adapter->like_public_chat_post("pg:a", 1);
  adapter->like_public_chat_post("pg:b", 2);
  adapter->unlike_public_chat_post("pg:c", 3);
  // Two changes to one post: the later one counts.
  adapter->like_public_chat_post("pg:d", 4);
  adapter->unlike_public_chat_post("pg:d", 4);
  // A like record decides the flag, while the count stays the server's, with one exception: a post
  // liked here that the server counts as 0 is shown with 1. So pg:a goes from 0 to 1 and pg:b
  // stays at 5. An unlike does not lower the count: pg:c stays at 3.
  const struct {
    const char* uri;
    int seq, server_count, server_liked;
    int count;
    bool liked;
  } table[] = {
      {"pg:a", 1, 0, 0, 1, true},   // liked, counted 0 by the server
      {"pg:b", 2, 5, 0, 5, true},   // liked, counted 5
      {"pg:c", 3, 3, 1, 3, false},  // unliked
      {"pg:d", 4, 2, 0, 2, false},  // liked then unliked
      {"pg:e", 5, 4, 1, 4, true},   // no record: the server's values
      {"pg:a", 2, 0, 0, 0, false},  // another sequence of a liked conversation
  };
  std::vector<std::string> posts;
  for (const auto& row : table)
    posts.push_back(post(row.uri, row.seq, row.server_count, row.server_liked));
  // The likes were made before the fetch, so the merge already sees them.
  auto items = items_of(fetch_answered(*adapter, answer(posts)));
  ASSERT_EQ(items.size(), std::size(table));
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(table[i].uri + std::string(":") + std::to_string(table[i].seq));
    // The items are in the order of the table, so the index connects a row to its result.
    EXPECT_EQ(items[i]->get_like_count(), table[i].count);
    EXPECT_EQ(items[i]->get_is_liked_by_current_user(), table[i].liked);
  }
}

TEST_F(PostsAdapterTest,
       TheListenerGetsTheStoredFeedWithLikesOrAnEmptyOneAndNoListenerReadsNothing) {
  log.capture->clear();
  // Without a listener the stored feed is of no use, so it is not read. The check relies on a read
  // logging a line that contains "offline".
  auto quiet = make_adapter();
  for (const auto& m : log.capture->messages())
    EXPECT_EQ(m.find("offline"), std::string::npos) << m;

  auto first_listener = std::make_shared<Listener>();
  auto first = make_adapter(first_listener);
  auto d = first_listener->wait(0);
  EXPECT_EQ(d.thread, app->ui->thread_id());
  // With nothing stored the listener is still called, with an empty collection and not with null.
  ASSERT_TRUE(d.collection);
  EXPECT_TRUE(items_of(d).empty());

  fetch_answered(*first, answer({post("pg:cats", 42, 0, 0), post("pg:dogs", 1, 2, 0)}));
  // Made after the posts were delivered unliked, so the second adapter has to get the flag from
  // the like records when it lays them over the stored feed.
  first->like_public_chat_post("pg:dogs", 1);
  // The stored feed must be on the disk before the next adapter reads it.
  settle(*first);
  first.reset();

  auto listener = std::make_shared<Listener>();
  auto second = make_adapter(listener);
  auto items = items_of(listener->wait(0));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->get_conversation_uri(), "pg:cats");
  EXPECT_FALSE(items[0]->get_is_liked_by_current_user());
  EXPECT_TRUE(items[1]->get_is_liked_by_current_user());
  // The server had counted 2, so the like does not change the number.
  EXPECT_EQ(items[1]->get_like_count(), 2);
  EXPECT_EQ(listener->count(), 1u);
}

TEST_F(PostsAdapterTest, TwoAdaptersSeeEachOthersLikes) {
  auto first = make_adapter();
  auto second = make_adapter();
  first->like_public_chat_post("pg:cats", 42);
  second->like_public_chat_post("pg:dogs", 1);
  // The fetch goes through the second adapter, but the like was made on the first.
  auto items = items_of(fetch_answered(*second, answer({post("pg:cats", 42, 0, 0)})));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0]->get_is_liked_by_current_user());
  settle(*first);
  settle(*second);
  // Releasing both lets their remaining work be done; the file must then hold the likes of both,
  // not those of the one that wrote last.
  second.reset();
  first.reset();
  const std::string file = feed_fakes::read_file(permanent + "/postslikes");
  EXPECT_NE(file.find("pg:cats:42"), std::string::npos);
  EXPECT_NE(file.find("pg:dogs:1"), std::string::npos);
}

TEST_F(PostsAdapterTest, LikesWhileResultsAreMerged) {
  auto adapter = make_adapter();
  std::thread liker([&] {
    for (int i = 0; i < 100; ++i) adapter->like_public_chat_post("pg:cats", i);
  });
  std::vector<std::string> posts;
  for (int i = 0; i < 100; ++i) posts.push_back(post("pg:cats", i, 0, 0));
  // The answers are merged while the other thread is still liking. Their flags are not checked,
  // because any number of the likes may have been made by then.
  for (int round = 0; round < 5; ++round) fetch_answered(*adapter, answer(posts));
  liker.join();
  // After the join all 100 likes exist, so this answer must show each post as liked.
  auto items = items_of(fetch_answered(*adapter, answer(posts)));
  ASSERT_EQ(items.size(), 100u);
  for (const auto& item : items) EXPECT_TRUE(item->get_is_liked_by_current_user());
}

TEST_F(PostsAdapterTest, AnAppWithoutVariablesMakesTheFetchThrowAndSendNothing) {
  // Set before the adapter is made, so it is built over an app that gives no variables.
  feed_services->variables = nullptr;
  auto adapter = make_adapter();
  // The exception comes out of the fetch call itself, on the caller's thread, and not through the
  // callback.
  EXPECT_THROW(
      adapter->fetch_feed_posts(feed_posts_fetch_type::GENERIC, feed_posts_fetch_sort_type::DEFAULT,
                                std::make_shared<Callback>()),
      std::invalid_argument);
  EXPECT_TRUE(app->http->urls().empty());
}

TEST_F(PostsAdapterTest, AResultAfterReleaseStillReachesTheUiThreadAndIsStored) {
  auto adapter = make_adapter();
  auto callback = std::make_shared<Callback>();
  adapter->fetch_feed_posts(feed_posts_fetch_type::GENERIC, feed_posts_fetch_sort_type::DEFAULT,
                            callback);
  // The like comes after the request was sent and before its answer. Likes are merged when the
  // answer arrives, so it must still show.
  adapter->like_public_chat_post("pg:cats", 42);
  // Gives up the test's hold on the adapter while the request is open; what the result needs must
  // stay alive without it.
  adapter.reset();
  app->http->answer(0, answer({post("pg:cats", 42, 0, 0)}));
  auto d = callback->wait(0);
  EXPECT_EQ(d.thread, app->ui->thread_id());
  auto items = items_of(d);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0]->get_is_liked_by_current_user());
  // The server's 0 became 1 through the local like, so the merge ran after the release.
  EXPECT_EQ(items[0]->get_like_count(), 1);
}

TEST_F(PostsAdapterTest, ASignInThatEndsAfterReleaseStillReachesTheUiThread) {
  const struct {
    const char* name;
    gen::credentials_request_status status;
    bool fetched;
  } cases[] = {
      {"signed in", gen::credentials_request_status::SUCCESS, true},
      {"sign-in failed", gen::credentials_request_status::FAILED, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No stored credentials, so the fetch has to ask for a sign-in and the adapter can be released
    // while that is open.
    app->credentials->stored = gen::nullopt;
    // Emptied so that index 0 below is this case's own sign-in and not the one before.
    app->credentials->callbacks.clear();
    // The http fake is shared by the cases, so requests are counted from here.
    const size_t sent = app->http->urls().size();
    auto adapter = make_adapter();
    auto callback = std::make_shared<Callback>();
    adapter->fetch_feed_posts(feed_posts_fetch_type::PERSONALIZED,
                              feed_posts_fetch_sort_type::DEFAULT, callback);
    adapter->like_public_chat_post("pg:cats", 42);
    adapter.reset();
    ASSERT_EQ(app->credentials->callbacks.size(), 1u);
    // Both cases hand over a token, so the failed one shows that the status decides and a token
    // given with a failure is not used.
    app->credentials->callbacks[0]->on_fetching_credentials(
        std::unordered_map<std::string, std::string>{{"auth_token", "t0k"}}, c.status);
    if (c.fetched) {
      // The adapter is already released, yet the sign-in still leads to the request, with the new
      // token in it.
      EXPECT_NE(app->http->wait_for(sent).url.find("get_personalized_feed?auth_token=t0k&"),
                std::string::npos);
      app->http->answer(sent, answer({post("pg:cats", 42, 0, 0)}));
    }
    auto d = callback->wait(0);
    EXPECT_EQ(d.thread, app->ui->thread_id());
    if (c.fetched) {
      EXPECT_FALSE(d.error);
      auto items = items_of(d);
      ASSERT_EQ(items.size(), 1u);
      EXPECT_TRUE(items[0]->get_is_liked_by_current_user());
    } else {
      EXPECT_FALSE(d.collection);
      ASSERT_TRUE(d.error);
      EXPECT_EQ(d.error->error_code, feed::FEED_ERROR_NO_CREDENTIALS);
      // The failed sign-in sent nothing.
      EXPECT_EQ(app->http->urls().size(), sent);
    }
  }
}

// Counts the writes of the posts' like file; the first one waits until the
// test has made all its likes, so that the burst lands while a write runs.
std::atomic<int> g_like_writes{0};
// Points to a latch that lives in the test, so it is set just for the time that test runs.
fakes::Latch* g_burst_done = nullptr;
void count_like_write(const std::string& path) {
  if (path.find("postslikes") == std::string::npos) return;
  // The first write blocks its thread here until the latch opens; later writes see a count above 0
  // and go straight on.
  if (g_like_writes++ == 0 && g_burst_done) g_burst_done->wait();
}

TEST_F(PostsAdapterTest, ABurstOfLikesOverAFullStoreGivesOneOrTwoFileWrites) {
  {
    // The seeding store lives in a block of its own, so its records are released and the adapter
    // has to load the 500 from the file.
    auto seed_runner = std::make_shared<fakes::ManualRunner>();
    auto seed = std::make_shared<feed::PublicChatPostsLikesOfflineProvider>(permanent, seed_runner);
    for (int i = 0; i < 500; ++i) seed->set_post_like("pg:seed", i, true);
    seed_runner->run_all();
  }
  fakes::Latch burst_done;
  g_like_writes = 0;
  g_burst_done = &burst_done;
  // Installed after the seeding, so that the seed's own write is not counted.
  feed::set_record_file_write_observer_for_testing(&count_like_write);
  auto adapter = make_adapter();
  for (int i = 0; i < 100; ++i) adapter->like_public_chat_post("pg:cats", i);
  // Has to come before the release: a loop still waiting in the observer could not finish its work
  // and end.
  burst_done.open();
  // Only the adapter's loop may end in this test: once it has, every write
  // queued by the likes has run.
  adapter.reset();
  ASSERT_TRUE(launcher->ended.wait()) << "the adapter's loop must end";
  // The loop has ended, so no write can still be using the observer or the latch.
  feed::set_record_file_write_observer_for_testing(nullptr);
  g_burst_done = nullptr;
  EXPECT_GE(g_like_writes, 1);
  // One write is enough when the loop gets to it after the last like. Otherwise the first write
  // takes what was there and a second takes the rest, so 100 likes do not mean 100 writes of the
  // full store.
  EXPECT_LE(g_like_writes, 2);
  const std::string file = feed_fakes::read_file(permanent + "/postslikes");
  // The last seed and the last like are both there: the burst was added to the loaded records and
  // did not replace them.
  EXPECT_NE(file.find("pg:seed:499"), std::string::npos);
  EXPECT_NE(file.find("pg:cats:99"), std::string::npos);
}

TEST_F(PostsAdapterTest, ReleaseRightAfterALikeWritesTheFileAndEndsTheLoop) {
  // Only the adapter's loop may end in this test.
  auto adapter = make_adapter();
  adapter->like_public_chat_post("pg:cats", 42);
  // Nothing waits for the write before the release, so the loop must still run the queued write
  // before it ends.
  adapter.reset();
  ASSERT_TRUE(launcher->ended.wait()) << "the adapter's loop must end";
  // Read after the loop has ended, so the file cannot change any more.
  EXPECT_NE(feed_fakes::read_file(permanent + "/postslikes").find("pg:cats:42"), std::string::npos);
}

}  // namespace
