/*
 * Connects the library to the app's credentials provider. An authentication wraps the caller's
 * completion in a request object handed to the app; the app's answer is posted to the runner,
 * where on SUCCESS the registered listeners run first and then the completion. The listener map
 * and the stored completion each have their own mutex, and neither is held while outside code is
 * called.
 */
#include "engine_foundation/credentials_provider.h"

#include <utility>
#include <vector>

namespace engine_foundation {

using engine_foundation_gen::credentials_request_status;

CredentialsProvider::CredentialsRequest::CredentialsRequest(
    Completion completion, std::shared_ptr<SingleThreadTaskRunner> runner)
    : runner_(std::move(runner)),
      completion_(std::move(completion)),
      cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

CredentialsProvider::CredentialsRequest::~CredentialsRequest() = default;

// Swapping the completion out under the lock makes the report one-shot: a second answer finds it
// empty and returns.
void CredentialsProvider::CredentialsRequest::on_fetching_credentials(
    const Credentials& credentials, credentials_request_status status) {
  Completion completion;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    completion.swap(completion_);
  }
  if (!completion || cancelled_->load()) {
    return;
  }
  // The closure holds the shared flag rather than the request, so it stays valid if the app
  // releases the request before the runner gets to it.
  runner_->post([cancelled = cancelled_, completion = std::move(completion), credentials, status] {
    // Tested again because cancel may come between the post and this run.
    if (cancelled->load()) {
      return;
    }
    completion(credentials, status);
  });
}

void CredentialsProvider::CredentialsRequest::cancel() {
  cancelled_->store(true);
  // Declared before the lock so that it is destroyed after the unlock; destroying the captures may
  // run code that comes back to this request.
  Completion released;
  std::lock_guard<std::mutex> lock(mutex_);
  released.swap(completion_);
}

CredentialsProvider::CredentialsProvider(
    std::shared_ptr<engine_foundation_gen::CredentialsProvider> provider,
    std::shared_ptr<SingleThreadTaskRunner> runner)
    : provider_(std::move(provider)), runner_(std::move(runner)) {}

CredentialsProvider::~CredentialsProvider() = default;

Credentials CredentialsProvider::get_credentials_if_exist() {
  if (!provider_) {
    return engine_foundation_gen::nullopt;
  }
  return provider_->get_credentials_if_exist();
}

void CredentialsProvider::authenticate_and_fetch_credentials(
    engine_foundation_gen::authentication_request_reason reason, Completion completion) {
  if (!provider_) {
    // No app provider: no authentication happens and no listener runs.
    runner_->post([completion = std::move(completion)] {
      completion(engine_foundation_gen::nullopt, credentials_request_status::SUCCESS);
    });
    return;
  }
  // The app may answer after the provider is gone; the caller is still told.
  std::weak_ptr<CredentialsProvider> weak_self = weak_from_this();
  Completion wrapper = [weak_self, completion = std::move(completion)](
                           const Credentials& credentials, credentials_request_status status) {
    if (status == credentials_request_status::SUCCESS) {
      if (auto self = weak_self.lock()) {
        self->notify_listeners();
      }
    }
    completion(credentials, status);
  };
  auto request = std::make_shared<CredentialsRequest>(std::move(wrapper), runner_);
  try {
    provider_->authenticate_and_fetch_credentials(request, reason);
  } catch (...) {
    // The caller hears of the failure through the error alone: a report the
    // app makes anyway, before or after failing, is dropped.
    request->cancel();
    throw;
  }
}

void CredentialsProvider::add_listener(const std::string& key, std::function<void()> listener) {
  std::lock_guard<std::mutex> lock(listener_mutex_);
  // emplace keeps the existing entry, so a second listener under the same key is ignored until the
  // first is removed.
  listeners_.emplace(key, std::move(listener));
}

void CredentialsProvider::remove_listener(const std::string& key) {
  // Outlives the lock, so the listener's captures are destroyed with the mutex free.
  std::function<void()> removed;
  std::lock_guard<std::mutex> lock(listener_mutex_);
  auto it = listeners_.find(key);
  if (it != listeners_.end()) {
    removed = std::move(it->second);
    listeners_.erase(it);
  }
}

// Calls copies with the mutex released, so a listener may add or remove listeners. One removed
// after the copying is still called this time.
void CredentialsProvider::notify_listeners() {
  std::vector<std::function<void()>> copies;
  {
    std::lock_guard<std::mutex> lock(listener_mutex_);
    copies.reserve(listeners_.size());
    for (const auto& entry : listeners_) {
      copies.push_back(entry.second);
    }
  }
  for (const auto& listener : copies) {
    if (listener) {
      listener();
    }
  }
}

}  // namespace engine_foundation
