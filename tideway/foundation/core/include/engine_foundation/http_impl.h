// HttpImpl forwards requests to the app's Http service. Errors of the app's
// service are thrown to the caller.
#pragma once

#include <memory>
#include <string>

#include "engine_foundation/http.h"
#include "engine_foundation/single_thread_task_runner.h"
#include "engine_foundation_gen/http.h"

namespace engine_foundation {

class HttpImpl final : public Http {
 public:
  // `runner` is the owner's runner, held for the adapter's lifetime.
  HttpImpl(std::shared_ptr<engine_foundation_gen::Http> http,
           std::shared_ptr<SingleThreadTaskRunner> runner);
  ~HttpImpl() override;

  void get(const std::string& url,
           const std::shared_ptr<engine_foundation_gen::HttpCallback>& callback) override;
  void post(const std::string& url, const std::string& body,
            const std::shared_ptr<engine_foundation_gen::HttpCallback>& callback) override;

 private:
  std::shared_ptr<SingleThreadTaskRunner> runner_;
  std::shared_ptr<engine_foundation_gen::Http> http_;
};

}  // namespace engine_foundation
