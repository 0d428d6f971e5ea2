// The ads service's requests and answers.
#include "feed/ads_items_rest_provider.h"

#include <utility>

#include "engine_foundation/log.h"
#include "engine_foundation/percent_encoding.h"
#include "feed/ads_item.h"
#include "feed/answer_status.h"
#include "feed/service_hosts.h"
#include "tidejson/json_map.h"

namespace feed {

using engine_foundation::EngineRequestStatusCodes;
using engine_foundation::percent_encode;
using tidejson::Json;

namespace {

// Builds the ads service's requests, sends them through the web connector and turns the answers
// into ads. A fetch goes from ads_fetch_url through the connector to parse_fetch_ads_by_limit,
// then calls the impression URL of each parsed ad that has one, and last runs the completion. View
// reports take the shorter way of one request to the URL the ad carries. Pending requests hold
// this object, which must therefore be owned by a shared_ptr. The int results are 1 when a request
// was handed to the connector and 0 when none was.
const char kFetchAction[] = "fetch";

// Appends "key=value", preceded by "&" unless it is the first pair.
void append_pair(std::string& url, bool first, const char* key, const std::string& value) {
  if (!first) url += '&';
  url += key;
  url += '=';
  url += value;
}

}  // namespace

AdsItemsRestProvider::AdsItemsRestProvider(
    std::shared_ptr<engine_foundation::WebConnectorInterface> web_connector)
    : web_connector_(std::move(web_connector)) {}

std::string AdsItemsRestProvider::ads_fetch_url(const AdsRequestParams& params) {
  // Every value is encoded, so that no value can add a pair or end the
  // query; plain values come out unchanged.
  std::string url = feed_service_base_url(FeedService::ads) + kFetchAction + "?";
  // The app id is written on every call, so it can be the fixed first pair; the optional pairs
  // further down then need no test for a leading "&". With app id 5 the query starts
  // "?appId=5&appSecret=".
  append_pair(url, true, "appId", std::to_string(params.get_app_id()));
  append_pair(url, false, "appSecret", percent_encode(params.get_app_secret()));
  append_pair(url, false, "ua", percent_encode(params.get_user_agent()));
  if (!params.get_advertising_id().empty()) {
    append_pair(url, false, "aid", percent_encode(params.get_advertising_id()));
  }
  append_pair(url, false, "loc", percent_encode(params.get_language_locale()));
  append_pair(url, false, "adloc", "0");
  append_pair(url, false, "count", std::to_string(params.get_limit()));
  append_pair(url, false, "ver", percent_encode(params.get_client_version()));
  // A fetch without a token drops the whole pair instead of sending an empty "authToken".
  if (!params.get_access_token().empty()) {
    append_pair(url, false, "authToken", percent_encode(params.get_access_token()));
  }
  return url;
}

int AdsItemsRestProvider::fetch_ads_by_limit(const std::shared_ptr<const AdsRequestParams>& params,
                                             FetchCompletion completion) {
  if (!completion) return 0;
  auto self = shared_from_this();
  web_connector_->get(ads_fetch_url(*params),
                      [self, completion = std::move(completion)](EngineRequestStatusCodes status,
                                                                 const Json& value) {
                        AdsList ads;
                        if (status == engine_foundation::REQUEST_SUCCESS) {
                          // The transport's success is replaced by the verdict on the body. On an
                          // error verdict the list is still empty, so no impression URL is called,
                          // and the completion receives that status with no ads.
                          status = parse_fetch_ads_by_limit(value, ads);
                          // The service counts an ad as delivered once its impression URL is
                          // called; that happens before the app hears of the ads.
                          self->mark_ads_as_fetched(ads);
                        }
                        completion(status, ads);
                      });
  return 1;
}

EngineRequestStatusCodes AdsItemsRestProvider::parse_fetch_ads_by_limit(const Json& value,
                                                                        AdsList& ads) {
  const auto& members = value.as_object();
  // An "err" member decides the result even if "ads" is present too.
  auto err = members.find("err");
  if (err != members.end()) {
    engine_foundation::log_error("while parsing json, we met 'err' tag, please check your request");
    // A whole number in the int32_t range becomes the status itself, so an "err" of 12 is returned
    // as status 12, which error_for_request_status maps to code 3. An "err" of another form, such
    // as a text or 1.5, gives ADS_ANSWER_BAD_ERR.
    const auto service_error = answer_status_value(err->second);
    return static_cast<EngineRequestStatusCodes>(service_error ? *service_error
                                                               : ADS_ANSWER_BAD_ERR);
  }
  auto list = members.find("ads");
  if (list == members.end()) {
    engine_foundation::log_error(
        "no 'ads' tag at the server answer json for parse_fetch_ads_by_limit request");
    return engine_foundation::RESPONSE_NOT_JSON;
  }
  if (list->second.get_type() != Json::array_type) {
    engine_foundation::log_error(
        "bad 'ads' tag at the server answer json for parse_fetch_ads_by_limit request");
    return engine_foundation::RESPONSE_NOT_JSON;
  }
  for (const Json& element : list->second.as_array()) {
    // Elements that are not objects are skipped, so the list can be shorter than the array; an
    // empty array is a success without ads.
    if (auto ad = parse_ads_item(element)) ads.push_back(std::move(ad));
  }
  return engine_foundation::REQUEST_SUCCESS;
}

void AdsItemsRestProvider::mark_ads_as_fetched(const AdsList& ads) {
  for (const auto& ad : ads) {
    const std::string url = ad->get_impression_url();
    if (url.empty()) continue;
    // The outcome is ignored: a failed impression call is neither retried nor passed to the app.
    web_connector_->get(url, [](EngineRequestStatusCodes, const Json&) {});
  }
}

int AdsItemsRestProvider::mark_ads_as_viewed(
    const std::shared_ptr<feed_gen::ViewedAdsItem>& viewed_item, ViewCompletion completion) {
  if (!viewed_item || !completion) return 0;
  const std::string url = viewed_item->get_view_url();
  if (url.empty()) {
    // Runs on the caller's thread before the function returns, unlike the answer of a real
    // request, which comes through the connector.
    completion(kAdsNoViewUrl);
    return 0;
  }
  auto self = shared_from_this();
  web_connector_->get(
      url, [self, completion = std::move(completion)](EngineRequestStatusCodes status,
                                                      const Json&) { completion(status); });
  return 1;
}

}  // namespace feed
