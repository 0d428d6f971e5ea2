// CredentialsProvider gives native code the user's credentials, which live on
// the app's side, and keeps named listeners that are told when an
// authentication has succeeded.
//
// Create it with std::make_shared: authentications that the app answers after
// the provider is gone still call their caller's closure (without listeners).
// Any thread may call it. An absent app provider means "no credentials".
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine_foundation/single_thread_task_runner.h"
#include "engine_foundation_gen/authentication_request_reason.h"
#include "engine_foundation_gen/credentials_callback.h"
#include "engine_foundation_gen/credentials_provider.h"
#include "engine_foundation_gen/credentials_request_status.h"
#include "engine_foundation_gen/optional.h"

namespace engine_foundation {

using Credentials = engine_foundation_gen::optional<std::unordered_map<std::string, std::string>>;

class CredentialsProvider : public std::enable_shared_from_this<CredentialsProvider> {
 public:
  using Completion =
      std::function<void(const Credentials&, engine_foundation_gen::credentials_request_status)>;

  // The callback handed to the app for one authentication. It posts the
  // completion to its runner, once: a second report is dropped. Once
  // cancelled, it drops its report, including one already posted.
  class CredentialsRequest final : public engine_foundation_gen::CredentialsCallback {
   public:
    CredentialsRequest(Completion completion, std::shared_ptr<SingleThreadTaskRunner> runner);
    ~CredentialsRequest() override;

    void on_fetching_credentials(const Credentials& credentials,
                                 engine_foundation_gen::credentials_request_status status) override;

    // Drops the report from now on and releases the completion.
    void cancel();

   private:
    std::shared_ptr<SingleThreadTaskRunner> runner_;
    std::mutex mutex_;
    Completion completion_;
    // Shared with a completion already posted, which checks it again.
    std::shared_ptr<std::atomic<bool>> cancelled_;
  };

  CredentialsProvider(std::shared_ptr<engine_foundation_gen::CredentialsProvider> provider,
                      std::shared_ptr<SingleThreadTaskRunner> runner);
  ~CredentialsProvider();

  // The stored credentials, read from the app on the calling thread (which it
  // blocks for the app's call); absent when there are none. Errors of the app
  // are thrown to the caller.
  Credentials get_credentials_if_exist();

  // Starts an authentication and returns at once. `completion` is called
  // later, once, on the provider's runner; when the status is 0 every
  // listener runs first, in key order. Errors of the app are thrown to the
  // caller, and the completion is then never called.
  void authenticate_and_fetch_credentials(
      engine_foundation_gen::authentication_request_reason reason, Completion completion);

  // Stores `listener` under `key` unless the key is already present.
  void add_listener(const std::string& key, std::function<void()> listener);
  // Removes the listener under `key`, if any.
  void remove_listener(const std::string& key);

 private:
  // Runs the listeners on a copy of the map taken under the mutex, so that a
  // listener may add or remove listeners.
  void notify_listeners();

  std::shared_ptr<engine_foundation_gen::CredentialsProvider> provider_;
  std::shared_ptr<SingleThreadTaskRunner> runner_;
  std::map<std::string, std::function<void()>> listeners_;
  std::mutex listener_mutex_;
};

}  // namespace engine_foundation
