#include "feed/access_token_credentials_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine_foundation/credentials_provider.h"
#include "fakes.h"

namespace feed {
namespace {

namespace gen = engine_foundation_gen;
using Map = std::unordered_map<std::string, std::string>;
using engine_foundation::Credentials;

const char kToken[] = "tok+secret/1";
const char kMissingLine[] = "Credentials are missing or empty, trigger authentication";
const char kNoTokenLine[] = "Cannot find token in credentials";

enum class Ran { never, at_once, on_runner };

struct Case {
  const char* name;
  Credentials stored;
  bool allow_authentication;
  // What the app answers an authentication with, if one is started.
  Credentials delivered;
  int delivered_status;
  // Expected:
  bool authenticates;
  AccessTokenCredentialsProvider::AccessToken token;
  int status;
  Ran ran;
  std::vector<std::string> lines;  // "<level> <message>"
};

TEST(AccessTokenCredentialsProviderTest, FindsTheTokenOrAuthenticatesFirst) {
  const Map with_token{{"auth_token", kToken}, {"user", "u"}};
  const std::string missing = std::string("d ") + kMissingLine;
  const std::string no_token = std::string("e ") + kNoTokenLine;
  // clang-format off
  const Case cases[] = {
      // name, stored, allow authentication, delivered, delivered status;
      // authenticates, token, status, ran, log lines
      {"token present", with_token, true, {}, 0,
       false, std::string(kToken), 0, Ran::at_once, {}},
      {"empty token", Map{{"auth_token", ""}}, true, {}, 0,
       false, std::string(), 0, Ran::at_once, {}},
      {"keyless", Map{{"user", "u"}}, true, {}, 0,
       false, gen::nullopt, 0, Ran::at_once, {no_token}},
      {"absent, no authentication", gen::nullopt, false, {}, 0,
       false, gen::nullopt, 0, Ran::at_once, {}},
      {"empty, no authentication", Map{}, false, {}, 0,
       false, gen::nullopt, 0, Ran::at_once, {}},
      {"absent, authentication delivers", gen::nullopt, true, with_token, 0,
       true, std::string(kToken), 0, Ran::on_runner, {missing}},
      {"empty, authentication delivers", Map{}, true, with_token, 0,
       true, std::string(kToken), 0, Ran::on_runner, {missing}},
      {"authentication delivers keyless", gen::nullopt, true, Map{{"user", "u"}}, 0,
       true, gen::nullopt, 0, Ran::on_runner, {missing, no_token}},
      {"authentication fails", gen::nullopt, true, gen::nullopt, 2,
       true, gen::nullopt, 2, Ran::on_runner, {missing}},
      {"authentication fails with a token", Map{}, true, with_token, 1,
       true, std::string(kToken), 1, Ran::on_runner, {missing}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::ScopedLogCapture log;
    auto app = std::make_shared<fakes::CredentialsProvider>();
    auto runner = std::make_shared<fakes::ManualRunner>();
    app->stored = c.stored;
    AccessTokenCredentialsProvider provider(
        std::make_shared<engine_foundation::CredentialsProvider>(app, runner));

    Ran ran = Ran::never;
    bool returned = false;
    int calls = 0;
    AccessTokenCredentialsProvider::AccessToken token;
    int status = -1;
    provider.fetch_access_token(c.allow_authentication,
                                [&](const AccessTokenCredentialsProvider::AccessToken& t,
                                    gen::credentials_request_status s) {
                                  ++calls;
                                  ran = returned ? Ran::on_runner : Ran::at_once;
                                  token = t;
                                  status = static_cast<int>(s);
                                });
    returned = true;
    EXPECT_EQ(app->reads, 1);
    ASSERT_EQ(app->callbacks.size(), c.authenticates ? 1u : 0u);
    if (c.authenticates) {
      EXPECT_EQ(app->reasons, std::vector<int>{2});
      EXPECT_EQ(calls, 0);
      app->callbacks[0]->on_fetching_credentials(
          c.delivered, static_cast<gen::credentials_request_status>(c.delivered_status));
      EXPECT_EQ(calls, 0) << "delivered on the runner, not the app's thread";
      runner->run_all();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(status, c.status);
    std::vector<std::string> lines;
    for (const auto& line : log.capture->lines()) {
      EXPECT_EQ(line.find(kToken), std::string::npos) << "a token was logged: " << line;
      lines.push_back(line.substr(0, 2) + line.substr(line.find(' ', 2) + 1));
    }
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(AccessTokenCredentialsProviderTest, AnAuthenticationAnsweredAfterTheProviderIsGoneCompletes) {
  auto app = std::make_shared<fakes::CredentialsProvider>();
  auto runner = std::make_shared<fakes::ManualRunner>();
  auto credentials = std::make_shared<engine_foundation::CredentialsProvider>(app, runner);
  AccessTokenCredentialsProvider::AccessToken token;
  {
    auto provider = std::make_unique<AccessTokenCredentialsProvider>(credentials);
    provider->fetch_access_token(true,
                                 [&token](const AccessTokenCredentialsProvider::AccessToken& t,
                                          gen::credentials_request_status) { token = t; });
  }
  credentials.reset();  // the adapter and its providers are gone
  ASSERT_EQ(app->callbacks.size(), 1u);
  app->callbacks[0]->on_fetching_credentials(Map{{"auth_token", "late"}},
                                             gen::credentials_request_status::SUCCESS);
  EXPECT_EQ(runner->run_all(), 1);
  EXPECT_EQ(token, std::string("late"));
}

TEST(AccessTokenCredentialsProviderTest, FindAccessTokenReadsOnlyTheTokenKey) {
  fakes::ScopedLogCapture log;
  EXPECT_EQ(AccessTokenCredentialsProvider::find_access_token(gen::nullopt), gen::nullopt);
  EXPECT_EQ(AccessTokenCredentialsProvider::find_access_token(Map{}), gen::nullopt);
  EXPECT_TRUE(log.capture->lines().empty());
  EXPECT_EQ(AccessTokenCredentialsProvider::find_access_token(Map{{"authToken", "x"}}),
            gen::nullopt);
  EXPECT_EQ(log.capture->messages(), std::vector<std::string>{kNoTokenLine});
  EXPECT_STREQ(kAccessTokenKey, "auth_token");
}

}  // namespace
}  // namespace feed
