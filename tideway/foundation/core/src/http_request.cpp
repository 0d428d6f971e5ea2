/*
 * Receives the app's answer to one HTTP request and delivers it to the completion on the runner.
 * Success and network error both end in _cb_with, which lets only the first report through; cancel
 * stops delivery until the posted closure has begun the completion.
 */
#include "engine_foundation/http_request.h"

#include <utility>

namespace engine_foundation {

HttpRequest::HttpRequest(std::shared_ptr<SingleThreadTaskRunner> runner)
    : runner_(std::move(runner)), flags_(std::make_shared<Flags>()) {}

HttpRequest::~HttpRequest() = default;

void HttpRequest::on_network_error(engine_foundation_gen::http_engine_code code) {
  HttpResponse response;
  response.code = code;
  _cb_with(std::move(response));
}

void HttpRequest::on_success(engine_foundation_gen::http_engine_code code,
                             const engine_foundation_gen::optional<std::string>& body) {
  HttpResponse response;
  response.code = code;
  if (body) {
    response.body = *body;
  }
  _cb_with(std::move(response));
}

void HttpRequest::set_completion(Completion completion) {
  Completion old;
  std::lock_guard<std::mutex> lock(completion_mutex_);
  // The old completion is destroyed after the unlock, since it is declared before the lock.
  old.swap(completion_);
  completion_ = std::move(completion);
}

void HttpRequest::cancel() {
  flags_->cancelled.store(true);
  Completion released;
  std::lock_guard<std::mutex> lock(completion_mutex_);
  released.swap(completion_);
}

bool HttpRequest::is_cancelled() const { return flags_->cancelled.load(); }

void HttpRequest::_cb_with(HttpResponse response) {
  // A report that finds no completion still uses up the single delivery, so set_completion has to
  // come before the app can answer.
  if (flags_->cancelled.load() || flags_->reported.exchange(true)) {
    return;
  }
  Completion completion;
  {
    std::lock_guard<std::mutex> lock(completion_mutex_);
    completion.swap(completion_);
  }
  if (!completion) {
    return;
  }
  // Held by pointer so that copying the closure does not copy the body, and the const closure can
  // still move the response out.
  auto shared_response = std::make_shared<HttpResponse>(std::move(response));
  std::shared_ptr<Flags> flags = flags_;
  runner_->post([flags, completion = std::move(completion), shared_response] {
    if (flags->cancelled.load()) {
      return;
    }
    completion(std::move(*shared_response));
  });
}

}  // namespace engine_foundation
