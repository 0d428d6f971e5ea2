// The ads adapter over fakes of the app: its requests, the error table, the
// likes merge and shared ad likes, view reports, the UI thread, and results
// after release.
#include "feed/ads_adapter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "adapter_services.h"
#include "engine_foundation/service_provider.h"
#include "engine_foundation_gen/service_provider.h"
#include "fakes.h"
#include "feed/likes_offline_provider.h"
#include "feed/service_hosts.h"
#include "feed_fakes.h"
#include "feed_gen/application_variables_provider.h"

namespace feed {
namespace {

namespace gen = engine_foundation_gen;
using gen::http_engine_code;

using adapter_services::AppServices;
using adapter_services::FeedServices;

// What one callback received.
struct Delivery {
  std::vector<std::string> ads;  // "<creative id>:<liked 0 or 1>"
  int error = -1;                // -1: absent
  std::thread::id thread;
};

using Recorder = adapter_services::Recorder<Delivery>;

int code_of(const gen::optional<gen::Error>& error) { return error ? error->error_code : -1; }

class FetchCallback final : public feed_gen::AdsItemsFetchCallback, public Recorder {
 public:
  void on_fetch_ads_by_limit(const std::vector<std::shared_ptr<feed_gen::AdsItem>>& ads,
                             const gen::optional<gen::Error>& error) override {
    Delivery d{{}, code_of(error), std::this_thread::get_id()};
    for (const auto& ad : ads) {
      d.ads.push_back(ad->get_creative_id() + (ad->get_is_liked_by_current_user() ? ":1" : ":0"));
    }
    add(std::move(d));
  }
};

class ViewCallback final : public feed_gen::AdsItemsMarkAsViewedCallback, public Recorder {
 public:
  void on_mark_ads_as_viewed(const gen::optional<gen::Error>& error) override {
    add({{}, code_of(error), std::this_thread::get_id()});
  }
};

class ViewedAd final : public feed_gen::ViewedAdsItem {
 public:
  explicit ViewedAd(std::string view_url) : view_url_(std::move(view_url)) {}
  std::string get_view_url() override { return view_url_; }
  std::string get_creative_id() override { return "cr-1"; }

 private:
  std::string view_url_;
};

const char kThreeAds[] = R"({"ads": [
  {"id": "cr-1", "impressionUrl": "https://a.example.org/imp?id=cr-1", "viewUrl": "https://a.example.org/view?id=cr-1"},
  {"id": "cr-2", "impressionUrl": "", "viewUrl": "https://a.example.org/view?id=cr-2"},
  {"id": "cr-3", "impressionUrl": "https://a.example.org/imp?id=cr-3"}]})";

class AdsAdapterTest : public ::testing::Test {
 protected:
  std::shared_ptr<AdsAdapter> make_adapter() {
    return std::make_shared<AdsAdapter>(services, feed_services);
  }
  // Answers every request from `first` on with an empty body, so that none
  // is left in flight.
  void answer_rest(size_t first) {
    for (size_t i = first; i < app->http->count(); ++i) app->http->answer(i, "");
  }
  std::string fetch_url(size_t n) { return app->http->wait_for(n).url; }
  // Once every adapter is released and every request answered: lets go of
  // the requests (each holds its loop) and joins the loop threads, which
  // end once they have run what they still held (a queued like file write
  // among it).
  void join_loop_threads() {
    app->http.reset();
    app->launcher.reset();
  }

  fakes::ScopedLogCapture log;
  std::string dir = feed_fakes::make_temp_dir();
  std::shared_ptr<AppServices> app = std::make_shared<AppServices>(
      std::make_shared<fakes::ThreadLauncher>(), std::make_shared<fakes::IoModel>(dir, dir));
  std::shared_ptr<fakes::ManualRunner> credentials_runner = std::make_shared<fakes::ManualRunner>();
  std::shared_ptr<engine_foundation::ServiceProvider> services =
      std::make_shared<engine_foundation::ServiceProvider>(app, credentials_runner);
  std::shared_ptr<FeedServices> feed_services = std::make_shared<FeedServices>();
};

TEST_F(AdsAdapterTest, AFetchCarriesTheAppsVariablesTheIdWhenGivenAndAStoredTokenOnly) {
  using Credentials = std::unordered_map<std::string, std::string>;
  struct Case {
    const char* name;
    gen::optional<std::string> advertising_id;
    gen::optional<Credentials> stored;
    const char* query;
  };
  const char* kPlain =
      "appId=42&appSecret=s3cr3t&ua=Mozilla%2f5.0%20%28Linux%29&loc=en_US&adloc=0&count=3&ver=1.2."
      "3";
  const Case cases[] = {
      {"no id, no credentials", gen::nullopt, gen::nullopt, kPlain},
      {"empty id, empty credentials", std::string(), Credentials{}, kPlain},
      {"credentials without a token", gen::nullopt, Credentials{{"user", "u1"}}, kPlain},
      {"id and a token", std::string("abc-123"), Credentials{{"auth_token", "tok+1"}},
       "appId=42&appSecret=s3cr3t&ua=Mozilla%2f5.0%20%28Linux%29&aid=abc-123&loc=en_US&adloc=0"
       "&count=3&ver=1.2.3&authToken=tok%2b1"},
  };
  auto adapter = make_adapter();
  size_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->credentials->stored = c.stored;
    auto callback = std::make_shared<FetchCallback>();
    adapter->fetch_ads_by_limit(3, c.advertising_id, callback);
    const std::string url = fetch_url(n);
    EXPECT_EQ(url.substr(url.find('?') + 1), c.query);
    EXPECT_EQ(
        url.substr(0, url.find('?')),
        "https://" + std::string(feed_service_host(FeedService::ads, true)) + "/v1/ads/fetch");
    app->http->answer(n++, R"({"ads": []})");
    EXPECT_EQ(callback->wait(0).error, -1);
  }
  // A fetch never has the user authenticate.
  EXPECT_TRUE(app->credentials->callbacks.empty());
  EXPECT_EQ(app->launcher->names, std::vector<std::string>{kAdsBackgroundLoopName});
}

TEST_F(AdsAdapterTest, EachAnswerReachesTheUiThreadWithTheErrorOfItsStatus) {
  enum class Answer { body, no_connection, engine_failure };
  struct Case {
    const char* name;
    Answer answer;
    const char* body;
    int error;
    std::vector<std::string> ads;
  };
  const Case cases[] = {
      {"ads", Answer::body, kThreeAds, -1, {"cr-1:1", "cr-2:0", "cr-3:0"}},
      {"no connection", Answer::no_connection, nullptr, 4, {}},
      {"service error 1004", Answer::body, R"({"err": 1004})", 0, {}},
      {"service error 12", Answer::body, R"({"err": 12})", 3, {}},
      {"service error 7", Answer::body, R"({"err": 7})", 5, {}},
      {"service error null beside ads",
       Answer::body,
       R"({"err": null, "ads": [{"id": "cr-1"}]})",
       5,
       {}},
      {"no ads member", Answer::body, R"({})", 5, {}},
      {"engine failure", Answer::engine_failure, nullptr, 5, {}},
  };
  auto adapter = make_adapter();
  adapter->like_ad("cr-1");
  size_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto callback = std::make_shared<FetchCallback>();
    adapter->fetch_ads_by_limit(3, gen::nullopt, callback);
    const size_t fetch = n;
    switch (c.answer) {
      case Answer::body: app->http->answer(fetch, c.body); break;
      case Answer::no_connection: app->http->fail(fetch, http_engine_code::NO_CONNECTION); break;
      case Answer::engine_failure: app->http->fail(fetch, http_engine_code::FAILED); break;
    }
    Delivery d = callback->wait(0);
    EXPECT_EQ(d.error, c.error);
    EXPECT_EQ(d.ads, c.ads);
    EXPECT_EQ(d.thread, app->ui->thread_id());
    n = app->http->count();
    answer_rest(fetch + 1);
  }
}

TEST_F(AdsAdapterTest, AnEmptyFetchCallbackAsksNothingAndSendsNothing) {
  auto adapter = make_adapter();
  adapter->fetch_ads_by_limit(3, std::string("abc"), nullptr);
  EXPECT_EQ(feed_services->calls, 0);
  EXPECT_EQ(app->credentials->reads, 0);
  EXPECT_EQ(app->http->count(), 0u);
}

TEST_F(AdsAdapterTest, AFetchWithoutTheAppsVariablesThrowsAndSendsNothing) {
  feed_services->variables = nullptr;
  auto adapter = make_adapter();
  auto callback = std::make_shared<FetchCallback>();
  EXPECT_THROW(adapter->fetch_ads_by_limit(3, gen::nullopt, callback), std::invalid_argument);
  EXPECT_EQ(app->http->count(), 0u);
}

TEST_F(AdsAdapterTest, LikesAreMergedByCreativeIdAndStayOnTheDevice) {
  auto adapter = make_adapter();
  adapter->like_ad("cr-1");
  adapter->like_ad("cr-2");
  adapter->unlike_ad("cr-2");
  // Likes send nothing to the service.
  EXPECT_EQ(app->http->count(), 0u);

  // A second adapter alive at the same time sees the first one's likes,
  // and the first sees the second's.
  auto other = make_adapter();
  other->like_ad("cr-3");
  for (auto* which : {&adapter, &other}) {
    auto callback = std::make_shared<FetchCallback>();
    const size_t fetch = app->http->count();
    (*which)->fetch_ads_by_limit(3, gen::nullopt, callback);
    app->http->answer(fetch, kThreeAds);
    EXPECT_EQ(callback->wait(0).ads, (std::vector<std::string>{"cr-1:1", "cr-2:0", "cr-3:1"}));
    answer_rest(fetch + 1);
  }

  adapter.reset();
  other.reset();
  join_loop_threads();
  const std::string file = feed_fakes::read_file(dir + "/" + kAdsLikesFileName);
  for (const char* id : {"cr-1", "cr-2", "cr-3"}) {
    EXPECT_NE(file.find(std::string("\\\"id\\\": \\\"") + id + "\\\""), std::string::npos)
        << id << " in " << file;
  }
}

TEST_F(AdsAdapterTest, ALikeReachesAFetchThroughANewAdapterOverTheSameDirectory) {
  make_adapter()->like_ad("cr-2");
  auto adapter = make_adapter();
  auto callback = std::make_shared<FetchCallback>();
  adapter->fetch_ads_by_limit(3, gen::nullopt, callback);
  app->http->answer(0, kThreeAds);
  EXPECT_EQ(callback->wait(0).ads, (std::vector<std::string>{"cr-1:0", "cr-2:1", "cr-3:0"}));
  answer_rest(1);
}

TEST_F(AdsAdapterTest, AViewReportSendsTheViewUrlAndHandsItsResultToTheUiThread) {
  auto adapter = make_adapter();
  auto callback = std::make_shared<ViewCallback>();
  adapter->mark_ads_as_viewed(std::make_shared<ViewedAd>("https://a.example.org/view?id=cr-1"),
                              callback);
  EXPECT_EQ(fetch_url(0), "https://a.example.org/view?id=cr-1");
  app->http->answer(0, "");
  adapter->mark_ads_as_viewed(std::make_shared<ViewedAd>("https://a.example.org/view?id=cr-2"),
                              callback);
  app->http->fail(1, http_engine_code::NO_CONNECTION);
  Delivery ok = callback->wait(0), failed = callback->wait(1);
  EXPECT_EQ(ok.error, -1);
  EXPECT_EQ(failed.error, 4);
  EXPECT_EQ(ok.thread, app->ui->thread_id());
  EXPECT_EQ(failed.thread, app->ui->thread_id());

  // Without a view URL nothing is sent and the answer is error 5.
  adapter->mark_ads_as_viewed(std::make_shared<ViewedAd>(""), callback);
  Delivery no_url = callback->wait(2);
  EXPECT_EQ(no_url.error, 5);
  EXPECT_EQ(no_url.thread, app->ui->thread_id());
  EXPECT_EQ(app->http->count(), 2u);
}

TEST_F(AdsAdapterTest, AViewReportWithoutCallbackIsStillSent) {
  auto adapter = make_adapter();
  adapter->mark_ads_as_viewed(std::make_shared<ViewedAd>("https://a.example.org/view?id=cr-1"),
                              nullptr);
  EXPECT_EQ(app->http->urls(), std::vector<std::string>{"https://a.example.org/view?id=cr-1"});
  app->http->answer(0, "");
}

TEST_F(AdsAdapterTest, AViewReportWithoutItemSendsNothingAndAnswersWithError5) {
  auto adapter = make_adapter();
  auto callback = std::make_shared<ViewCallback>();
  adapter->mark_ads_as_viewed(nullptr, callback);
  Delivery d = callback->wait(0);
  EXPECT_EQ(d.error, 5);
  EXPECT_EQ(d.thread, app->ui->thread_id());
  adapter->mark_ads_as_viewed(nullptr, nullptr);
  EXPECT_EQ(app->http->count(), 0u);
  ASSERT_TRUE(app->ui->drain());
  EXPECT_EQ(callback->count(), 1u);
}

TEST_F(AdsAdapterTest, ResultsStillReachTheUiThreadAfterTheAdapterIsReleased) {
  auto adapter = make_adapter();
  auto fetched = std::make_shared<FetchCallback>();
  auto viewed = std::make_shared<ViewCallback>();
  adapter->like_ad("cr-3");
  adapter->fetch_ads_by_limit(3, gen::nullopt, fetched);
  adapter->mark_ads_as_viewed(std::make_shared<ViewedAd>("https://a.example.org/view?id=cr-1"),
                              viewed);
  adapter.reset();
  app->http->answer(0, kThreeAds);
  app->http->answer(1, "");
  Delivery ads = fetched->wait(0), view = viewed->wait(0);
  EXPECT_EQ(ads.ads, (std::vector<std::string>{"cr-1:0", "cr-2:0", "cr-3:1"}));
  EXPECT_EQ(ads.thread, app->ui->thread_id());
  EXPECT_EQ(view.error, -1);
  EXPECT_EQ(view.thread, app->ui->thread_id());
  answer_rest(2);
}

}  // namespace
}  // namespace feed
