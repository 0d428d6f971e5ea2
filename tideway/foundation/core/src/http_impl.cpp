/*
 * Passes GET and POST straight to the app's HTTP object with the callback unchanged, so the
 * callback is invoked on whatever thread the app chooses, and an exception from the app reaches
 * the caller.
 */
#include "engine_foundation/http_impl.h"

#include <utility>

namespace engine_foundation {

HttpImpl::HttpImpl(std::shared_ptr<engine_foundation_gen::Http> http,
                   std::shared_ptr<SingleThreadTaskRunner> runner)
    : runner_(std::move(runner)), http_(std::move(http)) {}

HttpImpl::~HttpImpl() = default;

void HttpImpl::get(const std::string& url,
                   const std::shared_ptr<engine_foundation_gen::HttpCallback>& callback) {
  http_->get(url, callback);
}

void HttpImpl::post(const std::string& url, const std::string& body,
                    const std::shared_ptr<engine_foundation_gen::HttpCallback>& callback) {
  http_->post(url, body, callback);
}

}  // namespace engine_foundation
