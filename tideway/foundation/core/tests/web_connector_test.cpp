#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine_foundation/credentials_provider.h"
#include "engine_foundation/http_impl.h"
#include "engine_foundation/web_connector.h"
#include "fakes.h"
#include "tidejson/json.h"

namespace engine_foundation {
namespace {

namespace gen = engine_foundation_gen;
using gen::http_engine_code;
using tidejson::Json;
using tidejson::JsonMap;
using Map = std::unordered_map<std::string, std::string>;

http_engine_code code(int value) { return static_cast<http_engine_code>(value); }

// What one web callback saw.
struct Result {
  int calls = 0;
  int status = -1;
  std::string value;  // the JSON as text
};

class WebConnectorTest : public ::testing::Test {
 protected:
  fakes::ScopedLogCapture log;
  std::shared_ptr<fakes::Http> app_http = std::make_shared<fakes::Http>();
  std::shared_ptr<fakes::CredentialsProvider> app_credentials =
      std::make_shared<fakes::CredentialsProvider>();
  std::shared_ptr<fakes::ManualRunner> runner = std::make_shared<fakes::ManualRunner>();
  std::shared_ptr<fakes::ManualRunner> credentials_runner = std::make_shared<fakes::ManualRunner>();
  std::shared_ptr<CredentialsProvider> credentials =
      std::make_shared<CredentialsProvider>(app_credentials, credentials_runner);
  std::shared_ptr<WebConnector> connector = std::make_shared<WebConnector>(
      std::make_shared<HttpImpl>(app_http, runner), credentials, runner);

  static WebConnectorInterface::Callback record(Result& result) {
    return [&result](EngineRequestStatusCodes status, const Json& value) {
      ++result.calls;
      result.status = status;
      result.value = value.to_text();
    };
  }
  std::shared_ptr<gen::HttpCallback> last_callback() { return app_http->sent.back().callback; }
  std::vector<std::string> log_lines() { return log.capture->lines(); }
};

TEST_F(WebConnectorTest, MapsEachAnswerToOneStatusValueAndLogLine) {
  struct Case {
    bool is_get;
    bool network_error;
    int code;
    const char* body;  // nullptr: no body
    int status;
    const char* value;
    const char* error_line;  // nullptr: none
  };
  const Case cases[] = {
      {true, false, 0, "", 0, "null", nullptr},
      {true, false, 0, nullptr, 0, "null", nullptr},
      {true, false, 0, "{\"a\":1}", 0, "{\"a\": 1}", nullptr},
      {false, false, 0, "[1,2]", 0, "[1, 2]", nullptr},
      {true, false, 0, "   ", 1001, "null", "Get http response parsing failed"},
      {false, false, 0, "not json", 1001, "null", "Post http response parsing failed"},
      {true, true, 1, nullptr, 1007, "null", "Get http request failed - no internet connection"},
      {false, true, 1, nullptr, 1007, "null", nullptr},
      {true, true, 2, nullptr, 1000, "null", "Get http request failed"},
      {false, false, 3, "{}", 1000, "null", "Post http request failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.is_get ? "GET " : "POST ") + std::to_string(c.code) + " " +
                 (c.body ? c.body : "<none>"));
    log.capture->clear();
    Result result;
    // The path's "%" signs must reach the log as they are.
    const std::string url = "http://127.0.0.1:1/feed%25%s?token=secret%s&x=1";
    if (c.is_get) {
      connector->get(url, record(result));
    } else {
      connector->post(url, "{\"q\": 1}", record(result));
    }
    EXPECT_EQ(connector->pending_count(), 1u);
    if (c.network_error) {
      last_callback()->on_network_error(code(c.code));
    } else {
      gen::optional<std::string> body;
      if (c.body) {
        body = std::string(c.body);
      }
      last_callback()->on_success(code(c.code), body);
    }
    EXPECT_EQ(result.calls, 0) << "callbacks run on the connector's runner";
    runner->run_all();
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.value, c.value);
    EXPECT_EQ(connector->pending_count(), 0u);

    std::vector<std::string> want = {
        std::string(c.is_get ? "d CorvelPlatformKit Get" : "d CorvelPlatformKit Post") +
        " http request with url: http://127.0.0.1:1/feed%25%s"};
    if (c.error_line) {
      want.push_back(std::string("e CorvelPlatformKit ") + c.error_line);
    }
    EXPECT_EQ(log_lines(), want);
  }
  ASSERT_EQ(app_http->sent.size(), std::size(cases));
  EXPECT_EQ(app_http->sent[3].method, "POST");
  EXPECT_EQ(app_http->sent[3].body, "{\"q\": 1}");
  EXPECT_EQ(app_http->sent[3].url, "http://127.0.0.1:1/feed%25%s?token=secret%s&x=1");
}

TEST_F(WebConnectorTest, CancelledRequestsNeverCallBack) {
  Result before_answer, after_answer, later;
  connector->get("http://127.0.0.1:1/a", record(before_answer));
  auto first = last_callback();
  connector->post("http://127.0.0.1:1/b", "", record(after_answer));
  auto second = last_callback();
  second->on_success(code(0), std::string("{}"));  // posted, not yet run
  EXPECT_EQ(connector->pending_count(), 2u);

  connector->cancel_all_requests();
  EXPECT_EQ(connector->pending_count(), 0u);
  first->on_success(code(0), std::string("{}"));
  runner->run_all();
  EXPECT_EQ(before_answer.calls, 0);
  EXPECT_EQ(after_answer.calls, 0);

  connector->get("http://127.0.0.1:1/c", record(later));
  last_callback()->on_success(code(0), std::string("1"));
  runner->run_all();
  EXPECT_EQ(later.calls, 1);
}

TEST_F(WebConnectorTest, AHandledRequestLeavesThePendingListAndTheOthersStay) {
  Result results[3];
  for (Result& r : results) {
    connector->get("http://127.0.0.1:1/", record(r));
  }
  auto callbacks = app_http->sent;
  callbacks[1].callback->on_success(code(0), std::string("2"));
  runner->run_all();
  EXPECT_EQ(connector->pending_count(), 2u);
  EXPECT_EQ(results[1].value, "2");
  callbacks[0].callback->on_success(code(0), std::string("1"));
  callbacks[2].callback->on_success(code(0), std::string("3"));
  runner->run_all();
  EXPECT_EQ(connector->pending_count(), 0u);
  EXPECT_EQ(results[0].value, "1");
  EXPECT_EQ(results[2].value, "3");
}

TEST_F(WebConnectorTest, AnHttpErrorIsReportedOnceAs1000OnTheRunner) {
  app_http->fail = true;
  for (bool is_get : {true, false}) {
    SCOPED_TRACE(is_get ? "GET" : "POST");
    log.capture->clear();
    Result result;
    if (is_get) {
      connector->get("http://127.0.0.1:1/x?token=secret", record(result));
    } else {
      connector->post("http://127.0.0.1:1/x?token=secret", "{}", record(result));
    }
    EXPECT_EQ(result.calls, 0);
    // An answer the app still gives after failing is dropped.
    last_callback()->on_success(code(0), std::string("{}"));
    runner->run_all();
    EXPECT_EQ(connector->pending_count(), 0u);
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.status, 1000);
    EXPECT_EQ(result.value, "null");
    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], std::string("e CorvelPlatformKit ") +
                            (is_get ? "Get http request failed" : "Post http request failed"));
    for (const auto& line : lines) {
      EXPECT_EQ(line.find("secret"), std::string::npos) << line;
    }
  }
}

TEST_F(WebConnectorTest, ResultsAfterTheConnectorIsGoneAreDropped) {
  Result result;
  connector->get("http://127.0.0.1:1/", record(result));
  auto callback = last_callback();
  connector.reset();
  callback->on_success(code(0), std::string("{}"));
  runner->run_all();
  EXPECT_EQ(result.calls, 0);
}

TEST_F(WebConnectorTest, AddsCredentialsToTheQueryWithKeysAndValuesEncoded) {
  struct Case {
    std::string url;
    Map credentials;
    std::string want;
  };
  const Case cases[] = {
      {"http://h/p?x=1", {{"key", "a b/c"}}, "http://h/p?x=1&key=a%20b%2fc"},
      {"http://h/p", {{"token", "t"}}, "http://h/p?token=t"},
      {"http://h/p?", {{"a&b", "="}}, "http://h/p?&a%26b=%3d"},
  };
  for (const Case& c : cases) {
    app_credentials->stored = c.credentials;
    int calls = 0;
    connector->add_credentials_as_url_params(
        false, c.url,
        [&](EngineRequestStatusCodes status, const std::string& url) {
          ++calls;
          EXPECT_EQ(status, 0);
          EXPECT_EQ(url, c.want);
        },
        PCAutheticationRequestReason::SILENT);
    EXPECT_EQ(calls, 1) << "stored credentials are used on the calling thread";
  }

  // Two credentials: each one once, joined by "&".
  app_credentials->stored = Map{{"a", "1"}, {"b", "2"}};
  std::string two;
  connector->add_credentials_as_url_params(
      false, "http://h/p", [&](EngineRequestStatusCodes, const std::string& url) { two = url; },
      PCAutheticationRequestReason::SILENT);
  EXPECT_TRUE(two == "http://h/p?a=1&b=2" || two == "http://h/p?b=2&a=1") << two;
}

TEST_F(WebConnectorTest, GetWithCredentialsSendsThemInTheQueryAndNeverLogsThem) {
  app_credentials->stored = Map{{"token", "s3cret"}};
  Result result;
  connector->get_with_credentials(false, "http://127.0.0.1:1/feed", record(result),
                                  PCAutheticationRequestReason::SILENT);
  ASSERT_EQ(app_http->sent.size(), 1u);
  EXPECT_EQ(app_http->sent[0].url, "http://127.0.0.1:1/feed?token=s3cret");
  last_callback()->on_success(code(0), std::string("{\"ok\":true}"));
  runner->run_all();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.value, "{\"ok\": true}");
  EXPECT_EQ(log_lines(),
            std::vector<std::string>{
                "d CorvelPlatformKit Get http request with url: http://127.0.0.1:1/feed"});
}

TEST_F(WebConnectorTest, PostWithCredentialsAddsThemToTheBodyWhereItHasNoSuchMember) {
  app_credentials->stored = Map{{"token", "cred"}, {"id", "7"}};
  JsonMap body{{"token", Json("own")}, {"x", Json(1)}};
  Result result;
  connector->post_with_credentials(false, "http://127.0.0.1:1/like", body, record(result),
                                   PCAutheticationRequestReason::SILENT);
  ASSERT_EQ(app_http->sent.size(), 1u);
  EXPECT_EQ(app_http->sent[0].method, "POST");
  EXPECT_EQ(app_http->sent[0].url, "http://127.0.0.1:1/like");
  EXPECT_EQ(app_http->sent[0].body, "{\"id\": \"7\", \"token\": \"own\", \"x\": 1}");
  last_callback()->on_success(code(0), std::string());
  runner->run_all();
  EXPECT_EQ(result.calls, 1);
  EXPECT_EQ(result.status, 0);

  JsonMap completed;
  connector->add_credentials_as_body_params(
      false, JsonMap{{"id", Json(1)}},
      [&](EngineRequestStatusCodes, const JsonMap& m) { completed = m; },
      PCAutheticationRequestReason::SILENT);
  EXPECT_EQ(Json(completed).to_text(), "{\"id\": 1, \"token\": \"cred\"}");
}

TEST_F(WebConnectorTest, CredentialFailuresGiveTheirStatusOnTheRightThread) {
  enum Where { kAtOnce, kCredentialsRunner, kConnectorRunner };
  struct Case {
    const char* name;
    bool is_get;
    bool authenticate;
    gen::optional<Map> stored;
    int answer;  // status the app's authentication reports; -1: none
    bool fail_read;
    bool fail_authenticate;
    int status;
    Where where;
    std::vector<std::string> errors;
  };
  const std::vector<std::string> missing = {
      "e CorvelPlatformKit failed to fetch credentials. Error code: 0",
      "e CorvelPlatformKit failed to add credentials. status: 1005"};
  const Case cases[] = {
      {"flag unset, none stored", true, false, gen::nullopt, -1, false, false, 1005, kAtOnce,
       missing},
      {"flag unset, empty map", false, false, Map{}, -1, false, false, 1005, kAtOnce, missing},
      {"authentication status 2",
       true,
       true,
       gen::nullopt,
       2,
       false,
       false,
       1006,
       kCredentialsRunner,
       {"e CorvelPlatformKit failed to fetch credentials. Error code: 2",
        "e CorvelPlatformKit failed to add credentials. status: 1006"}},
      {"authentication status 1",
       false,
       true,
       Map{},
       1,
       false,
       false,
       1005,
       kCredentialsRunner,
       {"e CorvelPlatformKit failed to fetch credentials. Error code: 1",
        "e CorvelPlatformKit failed to add credentials. status: 1005"}},
      {"authentication gives none", true, true, gen::nullopt, 0, false, false, 1005,
       kCredentialsRunner, missing},
      {"reading fails",
       true,
       false,
       gen::nullopt,
       -1,
       true,
       false,
       1005,
       kConnectorRunner,
       {"e CorvelPlatformKit failed to fetch credentials",
        "e CorvelPlatformKit failed to add credentials. status: 1005"}},
      {"authentication call fails",
       false,
       true,
       gen::nullopt,
       0,
       false,
       true,
       1005,
       kConnectorRunner,
       {"e CorvelPlatformKit failed to fetch credentials",
        "e CorvelPlatformKit failed to add credentials. status: 1005"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.capture->clear();
    app_credentials->stored = c.stored;
    app_credentials->fail_read = c.fail_read;
    app_credentials->fail_authenticate = c.fail_authenticate;
    app_credentials->callbacks.clear();
    Result result;
    if (c.is_get) {
      connector->get_with_credentials(c.authenticate, "http://127.0.0.1:1/?a=1", record(result),
                                      PCAutheticationRequestReason::SILENT);
    } else {
      connector->post_with_credentials(c.authenticate, "http://127.0.0.1:1/", JsonMap{},
                                       record(result), PCAutheticationRequestReason::SILENT);
    }
    EXPECT_EQ(result.calls, c.where == kAtOnce ? 1 : 0);
    if (c.answer >= 0) {
      ASSERT_EQ(app_credentials->callbacks.size(), 1u);
      app_credentials->callbacks[0]->on_fetching_credentials(
          gen::nullopt, static_cast<gen::credentials_request_status>(c.answer));
    }
    runner->run_all();
    EXPECT_EQ(result.calls, c.where == kConnectorRunner || c.where == kAtOnce ? 1 : 0);
    credentials_runner->run_all();
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.value, "null");
    EXPECT_TRUE(app_http->sent.empty()) << "no request is sent without credentials";
    auto lines = log_lines();
    EXPECT_EQ(lines, c.errors);
  }
}

TEST_F(WebConnectorTest, AuthenticatesWhenAllowedAndSendsWithTheFetchedCredentials) {
  struct Case {
    PCAutheticationRequestReason reason;
    int app_reason;
  };
  const Case cases[] = {{PCAutheticationRequestReason::SILENT, 0},
                        {PCAutheticationRequestReason::USER_ACTION, 1},
                        {static_cast<PCAutheticationRequestReason>(5), 1}};
  for (const Case& c : cases) {
    app_credentials->callbacks.clear();
    app_credentials->reasons.clear();
    app_http->sent.clear();
    Result result;
    connector->get_with_credentials(true, "http://127.0.0.1:1/p", record(result), c.reason);
    ASSERT_EQ(app_credentials->callbacks.size(), 1u);
    EXPECT_EQ(app_credentials->reasons, std::vector<int>{c.app_reason});
    EXPECT_TRUE(app_http->sent.empty());
    app_credentials->callbacks[0]->on_fetching_credentials(
        Map{{"t", "v"}}, gen::credentials_request_status::SUCCESS);
    credentials_runner->run_all();
    ASSERT_EQ(app_http->sent.size(), 1u);
    EXPECT_EQ(app_http->sent[0].url, "http://127.0.0.1:1/p?t=v");
    last_callback()->on_success(code(0), std::string("5"));
    runner->run_all();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.value, "5");
  }
}

TEST_F(WebConnectorTest, CredentialsArrivingAfterTheConnectorIsGoneAreDropped) {
  Result result;
  connector->get_with_credentials(true, "http://127.0.0.1:1/p", record(result),
                                  PCAutheticationRequestReason::SILENT);
  connector.reset();
  app_credentials->callbacks[0]->on_fetching_credentials(Map{{"t", "v"}},
                                                         gen::credentials_request_status::SUCCESS);
  credentials_runner->run_all();
  runner->run_all();
  EXPECT_TRUE(app_http->sent.empty());
  EXPECT_EQ(result.calls, 0);
}

}  // namespace
}  // namespace engine_foundation
