// feed::AdsItemsRestProvider talks to the ads service: it fetches ads for
// the user, tells the service which fetched ads were delivered (each ad's
// impression URL) and reports an ad as viewed (its view URL). Every request
// is a plain GET through the web connector; the impression and view URLs
// come from the service and never get the user's credentials.
//
// Create it with std::make_shared: a request in flight holds the provider,
// so its answer is still handled after the owner let go of it.
//
// Threads: no mutable state; any thread may call it. Completions run on the
// web connector's task runner, except the immediate answer to a view report
// without a view URL, which runs on the calling thread. The base address
// (production or integration) is chosen by the deployment flag at each
// request.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine_foundation/engine_request_status_codes.h"
#include "engine_foundation/web_connector_interface.h"
#include "feed/ads_request_params.h"
#include "feed_gen/ads_item.h"
#include "feed_gen/viewed_ads_item.h"
#include "tidejson/json.h"

namespace feed {

// The status of a view report whose ad has no view URL (nothing is sent).
constexpr engine_foundation::EngineRequestStatusCodes kAdsNoViewUrl =
    engine_foundation::REQUEST_FAILED;

// The status of an answer whose "err" member is no integer number within 32
// bits (a string, null, a boolean, a fraction, a larger number): a failure
// of its own, never the success that reading it as 0 would give.
enum AdsAnswerStatus : int32_t {
  ADS_ANSWER_BAD_ERR = 1003,
};

class AdsItemsRestProvider final : public std::enable_shared_from_this<AdsItemsRestProvider> {
 public:
  using AdsList = std::vector<std::shared_ptr<feed_gen::AdsItem>>;
  using FetchCompletion =
      std::function<void(engine_foundation::EngineRequestStatusCodes, const AdsList&)>;
  using ViewCompletion = std::function<void(engine_foundation::EngineRequestStatusCodes)>;

  explicit AdsItemsRestProvider(
      std::shared_ptr<engine_foundation::WebConnectorInterface> web_connector);

  // Sends the fetch for `params`. When the answer has been parsed, starts
  // the impression requests of the ads it holds, then calls `completion`
  // once with the status and the ads (empty unless the status is 0).
  // Returns 1 when the request was sent, 0 (sending nothing) when
  // `completion` is empty.
  int fetch_ads_by_limit(const std::shared_ptr<const AdsRequestParams>& params,
                         FetchCompletion completion);

  // Reports `viewed_item` as viewed: a GET of its view URL whose status goes
  // to `completion` (the answer's body is not used). Returns 1 when sent. An
  // empty item or completion returns 0 and calls nothing; an empty view URL
  // calls `completion` at once with kAdsNoViewUrl and returns 0.
  int mark_ads_as_viewed(const std::shared_ptr<feed_gen::ViewedAdsItem>& viewed_item,
                         ViewCompletion completion);

  // Sends one GET per ad with a non-empty impression URL, in order; the
  // results are ignored.
  void mark_ads_as_fetched(const AdsList& ads);

  // The fetch URL of `params` under the current base: the numbers in
  // decimal, every text percent-encoded (plain values stay as they are),
  // "adloc=0" always, "aid" and "authToken" only when not empty.
  static std::string ads_fetch_url(const AdsRequestParams& params);

  // Fills `ads` from the service's answer and returns the status: the value
  // of "err" when present (0 is success with no ads; ADS_ANSWER_BAD_ERR
  // when it is no 32-bit integer), 1001 when "ads" is
  // missing or not a list (also for a body that is not an object), else 0.
  // Elements that are not ads are left out.
  static engine_foundation::EngineRequestStatusCodes parse_fetch_ads_by_limit(
      const tidejson::Json& value, AdsList& ads);

 private:
  std::shared_ptr<engine_foundation::WebConnectorInterface> web_connector_;
};

}  // namespace feed
