#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine_foundation/event_loop_cpp.h"
#include "engine_foundation/http_impl.h"
#include "engine_foundation/http_request.h"
#include "fakes.h"

namespace engine_foundation {
namespace {

using engine_foundation_gen::http_engine_code;
using engine_foundation_gen::nullopt;
using engine_foundation_gen::optional;

http_engine_code code(int value) { return static_cast<http_engine_code>(value); }

struct Recorded {
  std::vector<HttpResponse> responses;
  HttpRequest::Completion completion() {
    return [this](HttpResponse r) { responses.push_back(std::move(r)); };
  }
};

TEST(HttpRequest, TurnsEachReportIntoAResponseOnTheRunner) {
  struct Case {
    const char* name;
    std::function<void(HttpRequest&)> report;
    int code;
    std::string body;
  };
  const Case cases[] = {
      {"absent body", [](HttpRequest& r) { r.on_success(code(0), nullopt); }, 0, ""},
      {"empty body", [](HttpRequest& r) { r.on_success(code(0), std::string()); }, 0, ""},
      {"body", [](HttpRequest& r) { r.on_success(code(0), std::string("{\"a\":1}")); }, 0,
       "{\"a\":1}"},
      {"failure code keeps body", [](HttpRequest& r) { r.on_success(code(3), std::string("x")); },
       3, "x"},
      {"network error", [](HttpRequest& r) { r.on_network_error(code(1)); }, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto runner = std::make_shared<fakes::ManualRunner>();
    auto request = std::make_shared<HttpRequest>(runner);
    Recorded recorded;
    request->set_completion(recorded.completion());
    c.report(*request);
    EXPECT_TRUE(recorded.responses.empty()) << "must not run on the reporting thread";
    EXPECT_EQ(runner->run_all(), 1);
    ASSERT_EQ(recorded.responses.size(), 1u);
    EXPECT_EQ(static_cast<int>(recorded.responses[0].code), c.code);
    EXPECT_EQ(recorded.responses[0].body, c.body);
  }
}

TEST(HttpRequest, DropsResultsItShouldNotDeliver) {
  struct Case {
    const char* name;
    bool set_completion;
    bool cancel_before_report;
    bool cancel_after_report;
    bool report_twice;
    size_t delivered;
  };
  const Case cases[] = {
      {"delivered once", true, false, false, false, 1},
      {"cancelled before the result", true, true, false, false, 0},
      {"cancelled after the result was posted", true, false, true, false, 0},
      {"no completion set", false, false, false, false, 0},
      {"reported twice", true, false, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto runner = std::make_shared<fakes::ManualRunner>();
    auto request = std::make_shared<HttpRequest>(runner);
    Recorded recorded;
    if (c.set_completion) {
      request->set_completion(recorded.completion());
    }
    if (c.cancel_before_report) {
      request->cancel();
    }
    request->on_success(code(0), std::string("1"));
    if (c.report_twice) {
      request->on_network_error(code(1));
    }
    if (c.cancel_after_report) {
      request->cancel();
    }
    runner->run_all();
    EXPECT_EQ(recorded.responses.size(), c.delivered);
  }
}

// The app may report a request more than once (a retry on its side, a
// success after a time-out error): only the first report reaches the caller,
// whether the second comes before or after the first was delivered, and
// whichever thread wins a race of reports.
TEST(HttpRequest, DeliversOnlyTheFirstOfSeveralReports) {
  for (bool deliver_between : {false, true}) {
    SCOPED_TRACE(deliver_between ? "second report after delivery" : "both reports queued");
    auto runner = std::make_shared<fakes::ManualRunner>();
    auto request = std::make_shared<HttpRequest>(runner);
    Recorded recorded;
    request->set_completion(recorded.completion());
    request->on_network_error(code(1));
    if (deliver_between) runner->run_all();
    request->on_success(code(0), std::string("late"));
    request->on_network_error(code(2));
    runner->run_all();
    ASSERT_EQ(recorded.responses.size(), 1u);
    EXPECT_EQ(static_cast<int>(recorded.responses[0].code), 1);
    EXPECT_EQ(runner->queued(), 0u);
  }

  for (int round = 0; round < 50; ++round) {
    auto runner = std::make_shared<fakes::ManualRunner>();
    auto request = std::make_shared<HttpRequest>(runner);
    Recorded recorded;
    request->set_completion(recorded.completion());
    std::vector<std::thread> reporters;
    for (int t = 0; t < 4; ++t) {
      reporters.emplace_back([request, t] {
        request->on_success(code(0), std::string(1, static_cast<char>('a' + t)));
      });
    }
    for (auto& t : reporters) t.join();
    runner->run_all();
    ASSERT_EQ(recorded.responses.size(), 1u) << "round " << round;
  }
}

TEST(HttpRequest, ReleasesTheCompletionOnceDeliveredOrCancelled) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "delivered");
    auto runner = std::make_shared<fakes::ManualRunner>();
    auto request = std::make_shared<HttpRequest>(runner);
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    request->set_completion([held](HttpResponse) {});
    held.reset();
    if (cancel) {
      request->cancel();
    } else {
      request->on_success(code(0), nullopt);
      runner->run_all();
    }
    EXPECT_TRUE(watch.expired()) << "the request still holds what its completion captured";
  }
}

TEST(HttpRequest, ResultsArriveOnTheRunnerThreadInReportOrder) {
  auto launcher = std::make_shared<fakes::ThreadLauncher>();
  auto loop = std::make_shared<EventLoopCpp>(launcher, "http_results");
  std::thread::id loop_thread;
  loop->post([&] { loop_thread = std::this_thread::get_id(); });

  std::vector<std::string> bodies;
  std::vector<std::thread::id> threads;
  fakes::Latch both;
  auto first = std::make_shared<HttpRequest>(loop);
  auto second = std::make_shared<HttpRequest>(loop);
  for (auto* request : {&first, &second}) {
    (*request)->set_completion([&](HttpResponse r) {
      bodies.push_back(r.body);
      threads.push_back(std::this_thread::get_id());
      if (bodies.size() == 2) {
        both.open();
      }
    });
  }
  std::thread app([&] {
    second->on_success(code(0), std::string("second"));
    first->on_success(code(0), std::string("first"));
  });
  app.join();
  ASSERT_TRUE(both.wait());
  EXPECT_EQ(bodies, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(threads, (std::vector<std::thread::id>{loop_thread, loop_thread}));
  loop.reset();
}

TEST(HttpImpl, ForwardsUrlBodyAndTheSameCallback) {
  auto app = std::make_shared<fakes::Http>();
  auto runner = std::make_shared<fakes::ManualRunner>();
  HttpImpl http(app, runner);
  auto request = std::make_shared<HttpRequest>(runner);
  http.get("http://127.0.0.1/a?b=c", request);
  http.post("http://127.0.0.1/p", "{\"x\": 1}", request);
  ASSERT_EQ(app->sent.size(), 2u);
  EXPECT_EQ(app->sent[0].method, "GET");
  EXPECT_EQ(app->sent[0].url, "http://127.0.0.1/a?b=c");
  EXPECT_EQ(app->sent[0].callback, request);
  EXPECT_EQ(app->sent[1].method, "POST");
  EXPECT_EQ(app->sent[1].url, "http://127.0.0.1/p");
  EXPECT_EQ(app->sent[1].body, "{\"x\": 1}");
  EXPECT_EQ(app->sent[1].callback, request);

  app->fail = true;
  EXPECT_THROW(http.get("http://127.0.0.1/", request), std::runtime_error);
}

}  // namespace
}  // namespace engine_foundation
