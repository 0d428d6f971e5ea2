// HttpRequest receives the app's result of one request and hands it, as an
// HttpResponse, to its completion closure on its task runner.
//
// The app reports on a thread of its own; the completion always runs on the
// runner. Delivery is one-shot: a second report is dropped. Cancelling (from
// any thread) drops a result that has not been delivered yet, including one
// already posted to the runner. The completion closure is released once the
// result is delivered or the request is cancelled, so what it holds does not
// live on until the app lets go of the request.
//
// Always created with std::make_shared; while in flight it is shared by its
// creator and the app.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "engine_foundation/http_response.h"
#include "engine_foundation/single_thread_task_runner.h"
#include "engine_foundation_gen/http_callback.h"

namespace engine_foundation {

class HttpRequest final : public engine_foundation_gen::HttpCallback {
 public:
  using Completion = std::function<void(HttpResponse)>;

  explicit HttpRequest(std::shared_ptr<SingleThreadTaskRunner> runner);
  ~HttpRequest() override;

  void on_network_error(engine_foundation_gen::http_engine_code code) override;
  void on_success(engine_foundation_gen::http_engine_code code,
                  const engine_foundation_gen::optional<std::string>& body) override;

  // Replaces the completion closure; set it before the request is started.
  void set_completion(Completion completion);

  // Drops the result from now on; the completion will not be called.
  void cancel();
  bool is_cancelled() const;

 private:
  // Shared with closures already posted to the runner, which check it again
  // before they deliver.
  struct Flags {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> reported{false};
  };

  void _cb_with(HttpResponse response);

  std::shared_ptr<SingleThreadTaskRunner> runner_;
  std::mutex completion_mutex_;
  Completion completion_;
  std::shared_ptr<Flags> flags_;
};

}  // namespace engine_foundation
