#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_foundation/credentials_provider.h"
#include "engine_foundation/http_impl.h"
#include "engine_foundation/web_connector.h"
#include "engine_foundation_gen/deployment_variables.h"
#include "fakes.h"
#include "feed/ads_items_rest_provider.h"
#include "feed/ads_request_params.h"

namespace feed {
namespace {

namespace gen = engine_foundation_gen;
using engine_foundation::EngineRequestStatusCodes;

const std::string kProductionBase = "https://" TIDEWAY_ADS_SERVICE_HOST_PRODUCTION "/v1/ads/";
const std::string kIntegrationBase = "https://" TIDEWAY_ADS_SERVICE_HOST_INTEGRATION "/v1/ads/";

// A viewed ad as the app would pass it; counts the reads of its view URL.
class ViewedAd final : public feed_gen::ViewedAdsItem {
 public:
  explicit ViewedAd(std::string view_url) : view_url_(std::move(view_url)) {}
  std::string get_view_url() override {
    ++view_url_reads;
    return view_url_;
  }
  std::string get_creative_id() override { return "cr-1"; }
  int view_url_reads = 0;

 private:
  std::string view_url_;
};

// What one fetch completion saw.
struct FetchResult {
  int calls = 0;
  int status = -1;
  std::vector<std::string> creative_ids;
  // Requests the app's Http had been given when the completion ran.
  size_t sent_at_completion = 0;
};

// The provider over a real web connector whose app Http is the recording
// fake, its results on a runner the test drains.
class AdsRestProviderTest : public ::testing::Test {
 protected:
  void TearDown() override { gen::DeploymentVariables::set_is_production(true); }

  AdsItemsRestProvider::FetchCompletion record(FetchResult& result) {
    return
        [this, &result](EngineRequestStatusCodes status, const AdsItemsRestProvider::AdsList& ads) {
          ++result.calls;
          result.status = status;
          for (const auto& ad : ads) result.creative_ids.push_back(ad->get_creative_id());
          result.sent_at_completion = app_http->sent.size();
        };
  }
  // Answers request `index` of the app's Http with engine code 0 and `body`.
  void answer(size_t index, const std::string& body) {
    app_http->sent.at(index).callback->on_success(gen::http_engine_code::SUCCESS, body);
  }
  std::vector<std::string> urls() const {
    std::vector<std::string> out;
    for (const auto& sent : app_http->sent) out.push_back(sent.url);
    return out;
  }
  static std::shared_ptr<AdsRequestParams> params() {
    auto p = std::make_shared<AdsRequestParams>();
    p->set_app_id(42);
    p->set_app_secret("s3cr3t");
    p->set_user_agent("UA");
    p->set_language_locale("en_US");
    p->set_limit(3);
    p->set_client_version("1.2.3");
    return p;
  }

  fakes::ScopedLogCapture log;
  std::shared_ptr<fakes::Http> app_http = std::make_shared<fakes::Http>();
  std::shared_ptr<fakes::CredentialsProvider> app_credentials =
      std::make_shared<fakes::CredentialsProvider>();
  std::shared_ptr<fakes::ManualRunner> runner = std::make_shared<fakes::ManualRunner>();
  std::shared_ptr<engine_foundation::WebConnector> connector =
      std::make_shared<engine_foundation::WebConnector>(
          std::make_shared<engine_foundation::HttpImpl>(app_http, runner),
          std::make_shared<engine_foundation::CredentialsProvider>(app_credentials, runner),
          runner);
  std::shared_ptr<AdsItemsRestProvider> provider =
      std::make_shared<AdsItemsRestProvider>(connector);
};

TEST_F(AdsRestProviderTest, BuildsTheFetchUrlFromTheRecord) {
  struct Case {
    const char* name;
    bool production;
    int64_t app_id;
    const char* secret;
    const char* user_agent;
    const char* advertising_id;
    const char* locale;
    int32_t limit;
    const char* version;
    const char* token;
    std::string url;
  };
  const Case cases[] = {
      {"every field", true, 42, "s3cr3t", "Mozilla/5.0 (Linux)", "abc-123", "en_US", 3, "1.2.3",
       "tok+1",
       kProductionBase +
           "fetch?appId=42&appSecret=s3cr3t&ua=Mozilla%2f5.0%20%28Linux%29&aid=abc-123"
           "&loc=en_US&adloc=0&count=3&ver=1.2.3&authToken=tok%2b1"},
      {"no advertising id and no token", true, 42, "s3cr3t", "UA", "", "en_US", 3, "1.2.3", "",
       kProductionBase +
           "fetch?appId=42&appSecret=s3cr3t&ua=UA&loc=en_US&adloc=0&count=3&ver=1.2.3"},
      {"negative numbers keep their sign", true, -7, "s", "UA", "", "de", -5, "1", "",
       kProductionBase + "fetch?appId=-7&appSecret=s&ua=UA&loc=de&adloc=0&count=-5&ver=1"},
      {"values cannot change the query", true, 1, "a&b=c", "UA", "x?y#z", "en US", 1,
       "1.0&count=99", "t",
       kProductionBase +
           "fetch?appId=1&appSecret=a%26b%3dc&ua=UA&aid=x%3fy%23z&loc=en%20US&adloc=0&count=1"
           "&ver=1.0%26count%3d99&authToken=t"},
      {"the flag picks the integration base", false, 42, "s3cr3t", "UA", "", "en_US", 3, "1.2.3",
       "",
       kIntegrationBase +
           "fetch?appId=42&appSecret=s3cr3t&ua=UA&loc=en_US&adloc=0&count=3&ver=1.2.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gen::DeploymentVariables::set_is_production(c.production);
    AdsRequestParams p;
    p.set_app_id(c.app_id);
    p.set_app_secret(c.secret);
    p.set_user_agent(c.user_agent);
    p.set_advertising_id(c.advertising_id);
    p.set_language_locale(c.locale);
    p.set_limit(c.limit);
    p.set_client_version(c.version);
    p.set_access_token(c.token);
    EXPECT_EQ(AdsItemsRestProvider::ads_fetch_url(p), c.url);
  }
}

TEST_F(AdsRestProviderTest, TheFlagIsReadAtEachRequest) {
  FetchResult first, second;
  ASSERT_EQ(provider->fetch_ads_by_limit(params(), record(first)), 1);
  gen::DeploymentVariables::set_is_production(false);
  ASSERT_EQ(provider->fetch_ads_by_limit(params(), record(second)), 1);
  ASSERT_EQ(app_http->sent.size(), 2u);
  EXPECT_EQ(app_http->sent[0].url.rfind(kProductionBase + "fetch?", 0), 0u);
  EXPECT_EQ(app_http->sent[1].url.rfind(kIntegrationBase + "fetch?", 0), 0u);
  answer(0, "{}");
  answer(1, "{}");
  runner->run_all();
}

const char kTwoAds[] = R"({"ads": [
  {"id": "cr-1", "promotedBy": "Acme", "impressionUrl": "https://a.example.org/imp?id=cr-1",
   "viewUrl": "https://a.example.org/view?id=cr-1", "ttl": 3600},
  {"id": "cr-2", "promotedBy": "Beta", "impressionUrl": "", "viewUrl": "https://a.example.org/view?id=cr-2", "ttl": 60}]})";

TEST_F(AdsRestProviderTest, TurnsEachAnswerIntoAStatusAdsAndImpressionRequests) {
  enum class Answer { body, no_connection, engine_failure };
  struct Case {
    const char* name;
    Answer answer;
    const char* body;
    int status;
    std::vector<std::string> creative_ids;
    std::vector<std::string> impressions;
    const char* error_line;  // of the provider's own; nullptr: none
  };
  const char* kErr = "while parsing json, we met 'err' tag, please check your request";
  const char* kNoAds =
      "no 'ads' tag at the server answer json for parse_fetch_ads_by_limit request";
  const char* kBadAds =
      "bad 'ads' tag at the server answer json for parse_fetch_ads_by_limit request";
  const Case cases[] = {
      {"service error", Answer::body, R"({"err": 7})", 7, {}, {}, kErr},
      {"service error beside ads",
       Answer::body,
       R"({"err": 3, "ads": [{"id": "cr-1"}]})",
       3,
       {},
       {},
       kErr},
      {"error 0 is success without ads", Answer::body, R"({"err": 0})", 0, {}, {}, kErr},
      // An "err" that is no 32-bit integer is a failure of its own.
      {"error null beside ads",
       Answer::body,
       R"({"err": null, "ads": [{"id": "cr-1"}]})",
       feed::ADS_ANSWER_BAD_ERR,
       {},
       {},
       kErr},
      {"error a string", Answer::body, R"({"err": "7"})", feed::ADS_ANSWER_BAD_ERR, {}, {}, kErr},
      {"error a boolean",
       Answer::body,
       R"({"err": false})",
       feed::ADS_ANSWER_BAD_ERR,
       {},
       {},
       kErr},
      {"error a fraction", Answer::body, R"({"err": 0.5})", feed::ADS_ANSWER_BAD_ERR, {}, {}, kErr},
      {"error beyond 32 bits",
       Answer::body,
       R"({"err": 4294967296})",
       feed::ADS_ANSWER_BAD_ERR,
       {},
       {},
       kErr},
      {"error at the end of 32 bits",
       Answer::body,
       R"({"err": -2147483648})",
       -2147483647 - 1,
       {},
       {},
       kErr},
      {"no ads member", Answer::body, R"({"more": []})", 1001, {}, {}, kNoAds},
      {"ads as an object", Answer::body, R"({"ads": {"id": "cr-1"}})", 1001, {}, {}, kBadAds},
      {"empty body", Answer::body, "", 1001, {}, {}, kNoAds},
      {"body not JSON", Answer::body, "<html>", 1001, {}, {}, nullptr},
      {"body a list", Answer::body, R"([{"id": "cr-1"}])", 1001, {}, {}, kNoAds},
      {"empty list", Answer::body, R"({"ads": []})", 0, {}, {}, nullptr},
      {"two ads, one without impression URL",
       Answer::body,
       kTwoAds,
       0,
       {"cr-1", "cr-2"},
       {"https://a.example.org/imp?id=cr-1"},
       nullptr},
      {"elements that are no ads are left out",
       Answer::body,
       R"({"ads": [1, "x", {"id": "cr-3", "impressionUrl": "https://a.example.org/i3"}]})",
       0,
       {"cr-3"},
       {"https://a.example.org/i3"},
       nullptr},
      {"no connection", Answer::no_connection, nullptr, 1007, {}, {}, nullptr},
      {"engine failure", Answer::engine_failure, nullptr, 1000, {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app_http->sent.clear();
    log.capture->clear();
    FetchResult result;
    ASSERT_EQ(provider->fetch_ads_by_limit(params(), record(result)), 1);
    ASSERT_EQ(app_http->sent.size(), 1u);
    auto callback = app_http->sent[0].callback;
    switch (c.answer) {
      case Answer::body:
        callback->on_success(gen::http_engine_code::SUCCESS, std::string(c.body));
        break;
      case Answer::no_connection:
        callback->on_network_error(gen::http_engine_code::NO_CONNECTION);
        break;
      case Answer::engine_failure:
        callback->on_success(gen::http_engine_code::FAILED, std::string("{}"));
        break;
    }
    runner->run_all();
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.creative_ids, c.creative_ids);
    std::vector<std::string> provider_errors;
    for (const auto& line : log.capture->lines()) {
      if (line.find("'ads' tag") != std::string::npos ||
          line.find("'err' tag") != std::string::npos) {
        EXPECT_EQ(line.rfind("e ", 0), 0u) << line;
        provider_errors.push_back(line.substr(line.find(' ', 2) + 1));
      }
    }
    EXPECT_EQ(provider_errors,
              c.error_line ? std::vector<std::string>{c.error_line} : std::vector<std::string>{});
    std::vector<std::string> impressions = urls();
    impressions.erase(impressions.begin());
    EXPECT_EQ(impressions, c.impressions);
    // The impression requests go out before the app hears of the ads.
    EXPECT_EQ(result.sent_at_completion, 1 + c.impressions.size());
    for (const auto& sent : app_http->sent) EXPECT_EQ(sent.method, "GET");
    // Their answers are ignored, whatever they are.
    for (size_t i = 1; i < app_http->sent.size(); ++i) answer(i, "not json");
    runner->run_all();
    EXPECT_EQ(result.calls, 1);
  }
  // Server-given URLs never get the user's credentials.
  EXPECT_EQ(app_credentials->reads, 0);
}

TEST_F(AdsRestProviderTest, ServerGivenUrlsNeverReachTheLogWhole) {
  FetchResult result;
  provider->fetch_ads_by_limit(params(), record(result));
  answer(0, kTwoAds);
  runner->run_all();
  auto viewed = std::make_shared<ViewedAd>("https://a.example.org/view?id=cr-1");
  provider->mark_ads_as_viewed(viewed, [](EngineRequestStatusCodes) {});
  answer(1, "");
  answer(2, "");
  runner->run_all();
  ASSERT_EQ(app_http->sent.size(), 3u);
  for (const auto& line : log.capture->lines()) {
    EXPECT_EQ(line.find("?id=cr-"), std::string::npos) << line;
    EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
  }
}

TEST_F(AdsRestProviderTest, AFetchWithoutCompletionSendsNothing) {
  EXPECT_EQ(provider->fetch_ads_by_limit(params(), nullptr), 0);
  EXPECT_TRUE(app_http->sent.empty());
}

TEST_F(AdsRestProviderTest, AResultStillArrivesAfterTheOwnerLetGoOfTheProvider) {
  FetchResult result;
  provider->fetch_ads_by_limit(params(), record(result));
  provider.reset();
  connector.reset();
  answer(0, kTwoAds);
  runner->run_all();
  EXPECT_EQ(result.calls, 1);
  EXPECT_EQ(result.creative_ids, (std::vector<std::string>{"cr-1", "cr-2"}));
  ASSERT_EQ(app_http->sent.size(), 2u);
  answer(1, "");
  runner->run_all();
}

TEST_F(AdsRestProviderTest, AViewReportGetsTheViewUrlAndPassesItsStatusOn) {
  struct Case {
    const char* name;
    bool network_error;
    const char* body;
    int status;
  };
  const Case cases[] = {
      {"empty answer", false, "", 0},
      {"JSON answer", false, "{}", 0},
      {"no connection", true, nullptr, 1007},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app_http->sent.clear();
    std::vector<int> statuses;
    auto viewed = std::make_shared<ViewedAd>("https://a.example.org/view?id=cr-1");
    EXPECT_EQ(provider->mark_ads_as_viewed(
                  viewed, [&statuses](EngineRequestStatusCodes s) { statuses.push_back(s); }),
              1);
    ASSERT_EQ(urls(), std::vector<std::string>{"https://a.example.org/view?id=cr-1"});
    if (c.network_error) {
      app_http->sent[0].callback->on_network_error(gen::http_engine_code::NO_CONNECTION);
    } else {
      answer(0, c.body);
    }
    EXPECT_TRUE(statuses.empty());
    runner->run_all();
    EXPECT_EQ(statuses, std::vector<int>{c.status});
  }
  EXPECT_EQ(app_credentials->reads, 0);
}

TEST_F(AdsRestProviderTest, AViewReportWithoutItemCompletionOrUrlSendsNothing) {
  std::vector<int> statuses;
  auto record_status = [&statuses](EngineRequestStatusCodes s) { statuses.push_back(s); };

  EXPECT_EQ(provider->mark_ads_as_viewed(nullptr, record_status), 0);
  auto viewed = std::make_shared<ViewedAd>("https://a.example.org/view?id=cr-1");
  EXPECT_EQ(provider->mark_ads_as_viewed(viewed, nullptr), 0);
  EXPECT_TRUE(statuses.empty());
  EXPECT_TRUE(app_http->sent.empty());

  // No view URL: answered at once, on this thread.
  auto without_url = std::make_shared<ViewedAd>("");
  EXPECT_EQ(provider->mark_ads_as_viewed(without_url, record_status), 0);
  EXPECT_EQ(statuses, std::vector<int>{1000});
  EXPECT_TRUE(app_http->sent.empty());
  EXPECT_EQ(runner->queued(), 0u);
}

}  // namespace
}  // namespace feed
