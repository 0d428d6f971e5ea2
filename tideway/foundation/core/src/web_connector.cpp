/*
 * Sends GET and POST requests through the app's Http and reports each outcome to a callback as a
 * status code and a JSON value. A request sits in pending_, guarded by pending_mutex_, from before
 * it is handed to Http until finish takes it out or cancel_all_requests empties the list;
 * whichever removes it first decides whether the caller hears anything. The credentials variants
 * first read or request credentials, merge them into the URL query or the JSON body, and then go
 * through the same get and post. Closures that outlive a call hold the connector weakly, so
 * answers arriving after it is gone are dropped.
 */
#include "engine_foundation/web_connector.h"

#include <atomic>
#include <exception>
#include <utility>

#include "engine_foundation/log.h"
#include "engine_foundation/percent_encoding.h"
#include "tidejson/parser.h"

namespace engine_foundation {

using engine_foundation_gen::authentication_request_reason;
using engine_foundation_gen::credentials_request_status;
using engine_foundation_gen::http_engine_code;
using thread_safety::MutexLock;
using tidejson::Json;
using tidejson::JsonMap;

namespace {

// The URL without its query: tokens and secrets travel in the query and must
// not reach the log.
std::string without_query(const std::string& url) { return url.substr(0, url.find('?')); }

// Every status but CANCELLED becomes CREDENTIALS_MISSING. That includes SUCCESS, which reaches
// this point when a fetch succeeded but brought an absent or empty map.
EngineRequestStatusCodes credentials_failure(credentials_request_status status) {
  return status == credentials_request_status::CANCELLED ? CREDENTIALS_CANCELLED
                                                         : CREDENTIALS_MISSING;
}

// An absent map and a present but empty one count alike as having no credentials.
bool has_credentials(const Credentials& credentials) {
  return credentials && !credentials->empty();
}

}  // namespace

// The object must be owned by a shared_ptr before a request is made: the methods rely on
// weak_from_this(), and with an empty weak pointer each completion would be silently dropped.
WebConnector::WebConnector(std::shared_ptr<Http> http,
                           std::shared_ptr<CredentialsProvider> credentials,
                           std::shared_ptr<SingleThreadTaskRunner> runner)
    : http_(std::move(http)), credentials_(std::move(credentials)), runner_(std::move(runner)) {}

// Nothing is reported for requests still pending here. Their closures fail to lock the weak
// pointer and return without calling back.
WebConnector::~WebConnector() = default;

void WebConnector::get(const std::string& url, Callback callback) {
  log_debug("Get http request with url: %s", without_query(url).c_str());
  send(Method::kGet, url, std::string(), std::move(callback));
}

void WebConnector::post(const std::string& url, const std::string& body, Callback callback) {
  log_debug("Post http request with url: %s", without_query(url).c_str());
  send(Method::kPost, url, body, std::move(callback));
}

void WebConnector::send(Method method, const std::string& url, const std::string& body,
                        Callback callback) {
  // Once this function returns, the entry in pending_ is the connector's only strong hold on the
  // request.
  auto request = std::make_shared<HttpRequest>(runner_);
  std::weak_ptr<WebConnector> weak_self = weak_from_this();
  std::weak_ptr<HttpRequest> weak_request = request;
  // Holds neither the request (it would keep itself alive) nor the connector.
  request->set_completion([weak_self, weak_request, method, callback](HttpResponse response) {
    if (auto self = weak_self.lock()) {
      self->handle_response(method, weak_request, callback, response);
    }
  });
  {
    // The entry must exist before Http sees the request. An answer handled earlier would find
    // nothing in pending_, and finish would treat it as cancelled. The lock ends before the call
    // into Http, so app code never runs under it.
    MutexLock lock(pending_mutex_);
    pending_.push_back(request);
  }
  try {
    if (method == Method::kGet) {
      http_->get(url, request);
    } else {
      http_->post(url, body, request);
    }
    return;
  } catch (...) {
  }
  // The app's Http failed to take the request. The error's text may quote the URL with its query, so it is not logged.
  log_error(method == Method::kGet ? "Get http request failed" : "Post http request failed");
  // An answer the app may still give is dropped; the caller hears 1000 once.
  request->cancel();
  // The entry is still in pending_, so finish can deliver the failure. Posting it keeps the
  // callback from running inside the caller's own get or post, and a cancel_all_requests that
  // comes before the closure runs still silences it.
  runner_->post([weak_self, weak_request, callback] {
    if (auto self = weak_self.lock()) {
      self->finish(weak_request, callback, REQUEST_FAILED, Json());
    }
  });
}

// Turns the engine code and body into exactly one finish call on each path. Only SUCCESS looks at
// the body; codes other than SUCCESS and NO_CONNECTION end as REQUEST_FAILED.
void WebConnector::handle_response(Method method, const std::weak_ptr<HttpRequest>& request,
                                   const Callback& callback, const HttpResponse& response) {
  const bool is_get = method == Method::kGet;
  if (response.code == http_engine_code::NO_CONNECTION) {
    if (is_get) {
      log_error("Get http request failed - no internet connection");
    }
    finish(request, callback, NO_CONNECTION, Json());
    return;
  }
  if (response.code == http_engine_code::SUCCESS) {
    // An empty body is a success with a default Json value. It must be caught before the parser,
    // which is run in strict mode and reports through the error string.
    if (response.body.empty()) {
      finish(request, callback, REQUEST_SUCCESS, Json());
      return;
    }
    std::string error;
    Json value = tidejson::from_text(response.body, error, tidejson::JsonSyntax::strict);
    // The error string, not the returned value, tells whether parsing worked. The log line leaves
    // out both the parser's message and the body.
    if (!error.empty()) {
      log_error(is_get ? "Get http response parsing failed" : "Post http response parsing failed");
      finish(request, callback, RESPONSE_NOT_JSON, Json());
      return;
    }
    finish(request, callback, REQUEST_SUCCESS, value);
    return;
  }
  log_error(is_get ? "Get http request failed" : "Post http request failed");
  finish(request, callback, REQUEST_FAILED, Json());
}

// Removes the request from pending_ and returns true for the one caller that found it. Later calls
// for the same request, or calls after cancel_all_requests, return false. The search is linear in
// the number of pending requests.
bool WebConnector::take_pending(const std::weak_ptr<HttpRequest>& request) {
  // Declared before the lock, so released after it: the last hold on a
  // request releases its completion closure and what that holds.
  std::shared_ptr<HttpRequest> taken;
  MutexLock lock(pending_mutex_);
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    // Owner comparison: the entry is this very request even if its address
    // has been reused since.
    if (!it->owner_before(request) && !request.owner_before(*it)) {
      // Moving the pointer out first means that erase destroys an empty entry under the lock and
      // not the request itself.
      taken = std::move(*it);
      pending_.erase(it);
      return true;
    }
  }
  return false;
}

// All outcomes of a sent request end here, and take_pending lets just one through. The callback
// runs without pending_mutex_ held, so it may start new requests or cancel others.
void WebConnector::finish(const std::weak_ptr<HttpRequest>& request, const Callback& callback,
                          EngineRequestStatusCodes status, const Json& value) {
  // Taken out before the call, so that a request cancelled meanwhile stays
  // silent and a callback that throws leaves no stale entry.
  if (!take_pending(request)) {
    return;
  }
  // An empty callback is allowed for a sent request: the entry is removed and the result is
  // discarded.
  if (callback) {
    callback(status, value);
  }
}

// Cancels without reporting: callers of the removed requests hear nothing, because finish no
// longer finds their entries. Requests added after the swap are not affected.
void WebConnector::cancel_all_requests() {
  std::list<std::shared_ptr<HttpRequest>> taken;
  {
    MutexLock lock(pending_mutex_);
    taken.swap(pending_);
  }
  // The requests are cancelled and released outside the lock, since releasing one can destroy its
  // completion closure and whatever the caller's callback captured.
  for (const auto& request : taken) {
    request->cancel();
  }
}

// A snapshot: other threads may add or finish requests as soon as the lock is released.
size_t WebConnector::pending_count() const {
  MutexLock lock(pending_mutex_);
  return pending_.size();
}

// Reads stored credentials and asks the app to authenticate only if they are missing and the
// caller allowed it. The continuation can run before this function returns, on the caller's
// thread, when no authentication is needed. Errors thrown by the provider go to on_error through
// the runner instead.
void WebConnector::fetch_credentials(bool authenticate_if_missing,
                                     PCAutheticationRequestReason reason,
                                     CredentialsContinuation continuation,
                                     std::function<void()> on_error) {
  std::weak_ptr<WebConnector> weak_self = weak_from_this();
  // Captures on_error by reference, so it may only be called while this function runs. The inner
  // closure takes its own copy, which is what survives until the runner gets to it.
  auto report_error = [this, weak_self, &on_error] {
    log_error("failed to fetch credentials");
    runner_->post([weak_self, on_error] {
      if (weak_self.lock()) {
        on_error();
      }
    });
  };

  Credentials credentials;
  try {
    credentials = credentials_->get_credentials_if_exist();
  } catch (...) {
    report_error();
    return;
  }

  // When authentication is not allowed, SUCCESS is passed even if the credentials are absent or
  // empty. It says only that the read worked, so a continuation must check the map as well as the
  // status.
  if (!authenticate_if_missing || has_credentials(credentials)) {
    continuation(credentials, credentials_request_status::SUCCESS);
    return;
  }

  // One-shot: an app that fails the call after taking the callback must not
  // produce a second report.
  auto done = std::make_shared<std::atomic<bool>>(false);
  auto after_authentication = [weak_self, done, continuation](const Credentials& fetched,
                                                              credentials_request_status status) {
    // The atomic exchange lets a single report through, even if an answer on one thread races with
    // the catch block below on another.
    if (done->exchange(true)) {
      return;
    }
    if (auto self = weak_self.lock()) {
      continuation(fetched, status);
    }
  };
  // Any reason other than SILENT is passed to the app as INTERACTIVE.
  const auto app_reason = reason == PCAutheticationRequestReason::SILENT
                              ? authentication_request_reason::SILENT
                              : authentication_request_reason::INTERACTIVE;
  try {
    credentials_->authenticate_and_fetch_credentials(app_reason, after_authentication);
  } catch (...) {
    // If the callback has already reported, the exception adds nothing. Otherwise setting the flag
    // here also shuts out an answer that arrives after the failure.
    if (!done->exchange(true)) {
      report_error();
    }
  }
}

// On success the callback gets the URL with the credentials appended; on every failure it gets the
// URL unchanged with a CREDENTIALS_ status.
void WebConnector::add_credentials_as_url_params(bool authenticate_if_missing,
                                                 const std::string& url, UrlCallback callback,
                                                 PCAutheticationRequestReason reason) {
  auto on_credentials = [url, callback](const Credentials& credentials,
                                        credentials_request_status status) {
    if (status == credentials_request_status::SUCCESS && has_credentials(credentials)) {
      std::string completed = url;
      // With the credential token=t, "/items" becomes "/items?token=t" and "/items?x=1" becomes
      // "/items?x=1&token=t". After the first pair the separator is '&' in both cases. Names and
      // values are encoded, so a '&' or '=' inside them cannot split a parameter.
      char separator = url.find('?') == std::string::npos ? '?' : '&';
      for (const auto& entry : *credentials) {
        completed.push_back(separator);
        separator = '&';
        completed += percent_encode(entry.first);
        completed.push_back('=');
        completed += percent_encode(entry.second);
      }
      callback(REQUEST_SUCCESS, completed);
      return;
    }
    log_error("failed to fetch credentials. Error code: %d", static_cast<int>(status));
    callback(credentials_failure(status), url);
  };
  // The last argument covers a provider that throws; it gives the caller the same status and URL
  // as missing credentials.
  fetch_credentials(authenticate_if_missing, reason, std::move(on_credentials),
                    [url, callback] { callback(CREDENTIALS_MISSING, url); });
}

void WebConnector::add_credentials_as_body_params(bool authenticate_if_missing, JsonMap body,
                                                  BodyCallback callback,
                                                  PCAutheticationRequestReason reason) {
  // Shared and const because the body is needed by two closures, of which only one reports. Copies
  // of the closures then share one map, and the success path edits its own copy.
  auto shared_body = std::make_shared<const JsonMap>(std::move(body));
  auto on_credentials = [shared_body, callback](const Credentials& credentials,
                                                credentials_request_status status) {
    if (status == credentials_request_status::SUCCESS && has_credentials(credentials)) {
      JsonMap completed = *shared_body;
      // For a body {"id": 1} and credentials id=7, token=t, the result keeps "id" as 1 and gains
      // "token" as the string "t".
      for (const auto& entry : *credentials) {
        // emplace keeps a member the body already has.
        completed.emplace(entry.first, Json(entry.second));
      }
      callback(REQUEST_SUCCESS, completed);
      return;
    }
    log_error("failed to fetch credentials. Error code: %d", static_cast<int>(status));
    callback(credentials_failure(status), *shared_body);
  };
  fetch_credentials(authenticate_if_missing, reason, std::move(on_credentials),
                    [shared_body, callback] { callback(CREDENTIALS_MISSING, *shared_body); });
}

// Chains the credential step into get. A credentials failure goes straight to the callback with a
// default Json value, and no request is sent or entered in pending_.
void WebConnector::get_with_credentials(bool authenticate_if_missing, const std::string& url,
                                        Callback callback, PCAutheticationRequestReason reason) {
  std::weak_ptr<WebConnector> weak_self = weak_from_this();
  add_credentials_as_url_params(
      authenticate_if_missing, url,
      [weak_self, callback](EngineRequestStatusCodes status, const std::string& completed) {
        // Authentication may take long, so the connector is locked again here; if it has gone, the
        // caller hears nothing.
        auto self = weak_self.lock();
        if (!self) {
          return;
        }
        if (status == REQUEST_SUCCESS) {
          self->get(completed, callback);
          return;
        }
        // Only the status is logged, as the completed URL would carry the credentials in its
        // query.
        log_error("failed to add credentials. status: %d", static_cast<int>(status));
        callback(status, Json());
      },
      reason);
}

void WebConnector::post_with_credentials(bool authenticate_if_missing, const std::string& url,
                                         const JsonMap& body, Callback callback,
                                         PCAutheticationRequestReason reason) {
  std::weak_ptr<WebConnector> weak_self = weak_from_this();
  add_credentials_as_body_params(
      authenticate_if_missing, body,
      [weak_self, url, callback](EngineRequestStatusCodes status, const JsonMap& completed) {
        auto self = weak_self.lock();
        if (!self) {
          return;
        }
        if (status == REQUEST_SUCCESS) {
          // The merged map is serialized only now, so the credentials travel in the JSON text of
          // the body while the URL stays as the caller gave it.
          self->post(url, Json(completed).to_text(), callback);
          return;
        }
        log_error("failed to add credentials. status: %d", static_cast<int>(status));
        callback(status, Json());
      },
      reason);
}

}  // namespace engine_foundation
