// WebConnector sends requests through the HTTP adapter, parses each response
// body as JSON and reports one status and value per request on its task
// runner.
//
// Create it with std::make_shared: its pending requests and credential steps
// hold it weakly, and a result that arrives after it is gone is dropped.
//
// Threads: any thread may send and cancel. Callbacks of get and post run on
// the connector's runner. The credential variants report a missing credential
// (flag unset) at once on the calling thread; after an authentication, a
// credentials failure is reported on the credentials provider's runner.
// Errors of the app's Http or credentials provider are reported as 1000 or
// 1005 on the connector's runner. The pending list's lock is held only to
// add, take or count entries: never across a call into the app's Http or
// credentials provider, a callback, or the cancelling of a request.
//
// Credentials are added to a URL as query parameters ("?" starts the query
// when the URL has none), keys and values percent-encoded (percent_encoding.h).
// The debug line of each request leaves out everything from the first "?", so
// no credential or token reaches the log.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "engine_foundation/credentials_provider.h"
#include "engine_foundation/http.h"
#include "engine_foundation/http_request.h"
#include "engine_foundation/single_thread_task_runner.h"
#include "engine_foundation/web_connector_interface.h"
#include "thread_safety/mutex.h"
#include "tidejson/json.h"

namespace engine_foundation {

class WebConnector final : public WebConnectorInterface,
                           public std::enable_shared_from_this<WebConnector> {
 public:
  using UrlCallback = std::function<void(EngineRequestStatusCodes, const std::string&)>;
  using BodyCallback = std::function<void(EngineRequestStatusCodes, const tidejson::JsonMap&)>;

  WebConnector(std::shared_ptr<Http> http, std::shared_ptr<CredentialsProvider> credentials,
               std::shared_ptr<SingleThreadTaskRunner> runner);
  ~WebConnector() override;

  void get(const std::string& url, Callback callback) override EXCLUDES(pending_mutex_);
  // Adds the credentials to the URL, then does get.
  void get_with_credentials(bool authenticate_if_missing, const std::string& url, Callback callback,
                            PCAutheticationRequestReason reason) override EXCLUDES(pending_mutex_);
  void post(const std::string& url, const std::string& body, Callback callback) override
      EXCLUDES(pending_mutex_);
  // Adds the credentials to a copy of `body` (its own members win), writes it
  // as JSON text, then does post.
  void post_with_credentials(bool authenticate_if_missing, const std::string& url,
                             const tidejson::JsonMap& body, Callback callback,
                             PCAutheticationRequestReason reason) override EXCLUDES(pending_mutex_);
  // Takes every pending request out and cancels it; none of their callbacks
  // is called afterwards.
  void cancel_all_requests() override EXCLUDES(pending_mutex_);

  // Calls `callback` with (0, the URL with the credentials as query
  // parameters), or with (1006 when the credentials status is CANCELLED,
  // else 1005; the URL unchanged).
  void add_credentials_as_url_params(bool authenticate_if_missing, const std::string& url,
                                     UrlCallback callback, PCAutheticationRequestReason reason)
      EXCLUDES(pending_mutex_);
  // Calls `callback` with (0, `body` with every credential added as a string
  // member unless `body` has that key), or with (1006 or 1005, `body`
  // unchanged).
  void add_credentials_as_body_params(bool authenticate_if_missing, tidejson::JsonMap body,
                                      BodyCallback callback, PCAutheticationRequestReason reason)
      EXCLUDES(pending_mutex_);

  // Number of requests in flight (for tests and diagnostics).
  size_t pending_count() const EXCLUDES(pending_mutex_);

 private:
  enum class Method { kGet, kPost };
  using CredentialsContinuation =
      std::function<void(const Credentials&, engine_foundation_gen::credentials_request_status)>;

  void send(Method method, const std::string& url, const std::string& body, Callback callback)
      EXCLUDES(pending_mutex_);
  void handle_response(Method method, const std::weak_ptr<HttpRequest>& request,
                       const Callback& callback, const HttpResponse& response)
      EXCLUDES(pending_mutex_);
  // Removes `request` from the pending list and, when it was still there,
  // calls `callback`; a request no longer pending was cancelled.
  void finish(const std::weak_ptr<HttpRequest>& request, const Callback& callback,
              EngineRequestStatusCodes status, const tidejson::Json& value)
      EXCLUDES(pending_mutex_);
  // Removes `request` from the pending list; false when it was not there.
  bool take_pending(const std::weak_ptr<HttpRequest>& request) EXCLUDES(pending_mutex_);

  void fetch_credentials(bool authenticate_if_missing, PCAutheticationRequestReason reason,
                         CredentialsContinuation continuation, std::function<void()> on_error)
      EXCLUDES(pending_mutex_);

  std::shared_ptr<Http> http_;
  std::shared_ptr<CredentialsProvider> credentials_;
  std::shared_ptr<SingleThreadTaskRunner> runner_;
  // The requests in flight, in the order they were sent.
  std::list<std::shared_ptr<HttpRequest>> pending_ GUARDED_BY(pending_mutex_);
  mutable thread_safety::Mutex pending_mutex_;
};

}  // namespace engine_foundation
