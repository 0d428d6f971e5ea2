// The feed posts REST provider: request URLs, the answer's statuses and
// posts, and the deployment flag choosing the base per request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_foundation_gen/deployment_variables.h"
#include "fakes.h"
#include "feed/feed_posts_rest_provider.h"
#include "feed/service_hosts.h"
#include "tidejson/parser.h"

namespace {

using engine_foundation::EngineRequestStatusCodes;
using feed::FeedPostsRestProvider;
using feed::FeedRequestParams;
using feed_gen::feed_posts_fetch_sort_type;
using feed_gen::feed_posts_fetch_type;

// A web connector that records each GET and keeps its callback.
class RecordingConnector final : public engine_foundation::WebConnectorInterface {
 public:
  void get(const std::string& url, Callback callback) override {
    urls.push_back(url);
    callbacks.push_back(std::move(callback));
  }
  void get_with_credentials(bool, const std::string&, Callback,
                            engine_foundation::PCAutheticationRequestReason) override {
    ADD_FAILURE() << "the feed sends plain GETs";
  }
  void post(const std::string&, const std::string&, Callback) override {
    ADD_FAILURE() << "the feed sends plain GETs";
  }
  void post_with_credentials(bool, const std::string&, const tidejson::JsonMap&, Callback,
                             engine_foundation::PCAutheticationRequestReason) override {
    ADD_FAILURE() << "the feed sends plain GETs";
  }
  void cancel_all_requests() override {}

  std::vector<std::string> urls;
  std::vector<Callback> callbacks;
};

std::string base(bool production) {
  return std::string("https://") +
         feed::feed_service_host(feed::FeedService::feed_posts, production) + "/pgws/";
}

FeedRequestParams params(int64_t app_id, const std::string& cc, const std::string& secret,
                         feed_posts_fetch_sort_type sort, const std::string& token = "") {
  FeedRequestParams p;
  p.set_application_id(app_id);
  p.set_country_code(cc);
  p.set_application_secret(secret);
  p.set_sort_type(sort);
  p.set_access_token(token);
  return p;
}

class RestProviderTest : public testing::Test {
 protected:
  void TearDown() override { engine_foundation_gen::DeploymentVariables::set_is_production(true); }
  fakes::ScopedLogCapture log;
};

TEST_F(RestProviderTest, UrlsKeepTheKeyOrderAndEncodeEveryValue) {
  engine_foundation_gen::DeploymentVariables::set_is_production(true);
  const auto sorted = feed_posts_fetch_sort_type::SORTED;
  const auto plain = feed_posts_fetch_sort_type::DEFAULT;
  struct Case {
    const char* name;
    FeedRequestParams request;
    std::string generic;       // after the base
    std::string personalized;  // after the base
  } cases[] = {
      {"plain values", params(42, "US", "s3cr3t", plain),
       "get_generic_feed?cc=US&sort=0&appId=42&appSecret=s3cr3t",
       "get_personalized_feed?auth_token=&cc=US&sort=0&appId=42&appSecret=s3cr3t"},
      {"sorted, negative id, token with +/=", params(-7, "US", "s3cr3t", sorted, "ab+c/="),
       "get_generic_feed?cc=US&sort=1&appId=-7&appSecret=s3cr3t",
       "get_personalized_feed?auth_token=ab%2bc%2f%3d&cc=US&sort=1&appId=-7&appSecret=s3cr3t"},
      {"unreserved bytes stay", params(9223372036854775807, "en-GB_x.~", "A-z.0_9~", plain, "-._~"),
       "get_generic_feed?cc=en-GB_x.~&sort=0&appId=9223372036854775807&appSecret=A-z.0_9~",
       "get_personalized_feed?auth_token=-._~&cc=en-GB_x.~&sort=0&appId=9223372036854775807"
       "&appSecret=A-z.0_9~"},
      {"& = ? # in cc and secret", params(1, "US&sort=1", "s?x=1#f", plain),
       "get_generic_feed?cc=US%26sort%3d1&sort=0&appId=1&appSecret=s%3fx%3d1%23f",
       "get_personalized_feed?auth_token=&cc=US%26sort%3d1&sort=0&appId=1&appSecret=s%3fx%3d1%23f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FeedPostsRestProvider::generic_feed_url(c.request), base(true) + c.generic);
    EXPECT_EQ(FeedPostsRestProvider::personalized_feed_url(c.request), base(true) + c.personalized);
  }
}

TEST_F(RestProviderTest, TheFetchTypeChoosesTheRequestAndTheFlagTheBaseOfEach) {
  auto connector = std::make_shared<RecordingConnector>();
  auto provider = std::make_shared<FeedPostsRestProvider>(connector);
  auto request = params(42, "US", "s3cr3t", feed_posts_fetch_sort_type::DEFAULT, "tok");
  request.set_fetch_type(feed_posts_fetch_type::PERSONALIZED);
  engine_foundation_gen::DeploymentVariables::set_is_production(true);
  provider->fetch_feed_posts(request, [](EngineRequestStatusCodes, const auto&) {});
  request.set_fetch_type(feed_posts_fetch_type::GENERIC);
  engine_foundation_gen::DeploymentVariables::set_is_production(false);
  provider->fetch_feed_posts(request, [](EngineRequestStatusCodes, const auto&) {});
  connector->callbacks.clear();  // they hold the provider, which holds the connector
  ASSERT_EQ(connector->urls.size(), 2u);
  EXPECT_EQ(
      connector->urls[0],
      base(true) + "get_personalized_feed?auth_token=tok&cc=US&sort=0&appId=42&appSecret=s3cr3t");
  EXPECT_EQ(connector->urls[1],
            base(false) + "get_generic_feed?cc=US&sort=0&appId=42&appSecret=s3cr3t");
  EXPECT_NE(base(true), base(false));
  // No line of the provider carries a URL.
  for (const auto& m : log.capture->messages()) EXPECT_EQ(m.find("s3cr3t"), std::string::npos) << m;
}

TEST_F(RestProviderTest, ConnectorStatusAndBodyGiveTheStatusAndPosts) {
  const char* kNotSuccess = "json 'result' tag value should have SUCCESS value (0)";
  struct Case {
    const char* name;
    int connector_status;
    std::string body;  // "" for null
    int status;
    size_t items;
    std::vector<std::string> messages;
  } cases[] = {
      {"posts",
       0,
       R"({"result": 0, "feed": [{"type": 1, "data": {"seq": 1}, "share": {}}, {"type": 2}, 5], "x": 1})",
       0,
       2,
       {"invalid json item type"}},
      {"empty feed", 0, R"({"result": 0, "feed": []})", 0, 0, {}},
      {"feed that is no list", 0, R"({"result": 0, "feed": {}})", 0, 0, {}},
      {"result 3",
       0,
       R"({"result": 3})",
       1002,
       0,
       {"json 'result' tag value should have SUCCESS value (0)"}},
      // A "result" that is no 32-bit integer is a failure, never success.
      {"result a string", 0, R"({"result": "failed", "feed": []})", 1002, 0, {kNotSuccess}},
      {"result the text 0", 0, R"({"result": "0", "feed": []})", 1002, 0, {kNotSuccess}},
      {"result null", 0, R"({"result": null, "feed": []})", 1002, 0, {kNotSuccess}},
      {"result a boolean", 0, R"({"result": false, "feed": []})", 1002, 0, {kNotSuccess}},
      {"result a fraction", 0, R"({"result": 0.5, "feed": []})", 1002, 0, {kNotSuccess}},
      {"result beyond 32 bits", 0, R"({"result": 4294967296, "feed": []})", 1002, 0, {kNotSuccess}},
      {"result 0 written as a fraction", 0, R"({"result": 0.0, "feed": []})", 0, 0, {}},
      {"no result", 0, R"({"feed": []})", 1001, 0, {"result tag was not found"}},
      {"no feed", 0, R"({"result": 0})", 1001, 0, {"json 'feed' tag was not found"}},
      {"empty body", 0, "", 1001, 0, {"result tag was not found"}},
      {"list body", 0, "[1]", 1001, 0, {"result tag was not found"}},
      {"body not JSON", 1001, "", 1001, 0, {}},
      {"request failed", 1000, "", 1000, 0, {}},
      {"credentials missing", 1005, "", 1005, 0, {}},
      {"credentials status 2", 1006, "", 1006, 0, {}},
      {"no connection", 1007, "", 1007, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto connector = std::make_shared<RecordingConnector>();
    auto provider = std::make_shared<FeedPostsRestProvider>(connector);
    int calls = 0;
    int status = -1;
    std::shared_ptr<feed::FeedPostItemsCollection> delivered;
    provider->fetch_feed_posts(FeedRequestParams(),
                               [&](EngineRequestStatusCodes s, const auto& col) {
                                 ++calls;
                                 status = s;
                                 delivered = col;
                               });
    provider.reset();  // the request holds the provider
    ASSERT_EQ(connector->callbacks.size(), 1u);
    std::string err;
    const tidejson::Json value =
        c.body.empty() ? tidejson::Json() : tidejson::from_text(c.body, err);
    log.capture->clear();
    auto answer = std::move(connector->callbacks[0]);
    connector->callbacks.clear();
    answer(static_cast<EngineRequestStatusCodes>(c.connector_status), value);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(status, c.status);
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->get_feed_post_items().size(), c.items);
    EXPECT_EQ(log.capture->messages(), c.messages);
  }
}

}  // namespace
