// The feed posts REST provider: request URLs and the answer's posts.
#include "feed/feed_posts_rest_provider.h"

#include <utility>

#include "engine_foundation/log.h"
#include "engine_foundation/percent_encoding.h"
#include "feed/answer_status.h"
#include "feed/feed_post_item.h"
#include "feed/service_hosts.h"
#include "tidejson/json_map.h"

namespace feed {

namespace {

using engine_foundation::EngineRequestStatusCodes;
using engine_foundation::percent_encode;

// "&cc=..&sort=..&appId=..&appSecret=..", the tail both requests share.
std::string common_query(const FeedRequestParams& request) {
  return "cc=" + percent_encode(request.get_country_code()) +
         "&sort=" + (request.get_sort_type() ? "1" : "0") +
         "&appId=" + std::to_string(request.get_application_id()) +
         "&appSecret=" + percent_encode(request.get_application_secret());
}

}  // namespace

FeedPostsRestProvider::FeedPostsRestProvider(
    std::shared_ptr<engine_foundation::WebConnectorInterface> web_connector)
    : web_connector_(std::move(web_connector)) {}

std::string FeedPostsRestProvider::generic_feed_url(const FeedRequestParams& request) {
  return feed_service_base_url(FeedService::feed_posts) + "get_generic_feed?" +
         common_query(request);
}

std::string FeedPostsRestProvider::personalized_feed_url(const FeedRequestParams& request) {
  return feed_service_base_url(FeedService::feed_posts) +
         "get_personalized_feed?auth_token=" + percent_encode(request.get_access_token()) + "&" +
         common_query(request);
}

void FeedPostsRestProvider::fetch_feed_posts(const FeedRequestParams& request,
                                             Completion completion) {
  const std::string url = request.get_fetch_type() == feed_gen::feed_posts_fetch_type::PERSONALIZED
                              ? personalized_feed_url(request)
                              : generic_feed_url(request);
  auto self = shared_from_this();
  web_connector_->get(url, [self, completion = std::move(completion)](
                               EngineRequestStatusCodes status, const tidejson::Json& value) {
    auto collection = std::make_shared<FeedPostItemsCollection>();
    if (status == engine_foundation::REQUEST_SUCCESS) status = parse_feed_posts(value, *collection);
    completion(status, collection);
  });
}

EngineRequestStatusCodes FeedPostsRestProvider::parse_feed_posts(
    const tidejson::Json& value, FeedPostItemsCollection& collection) {
  const auto& answer = value.as_object();
  auto result = answer.find("result");
  if (result == answer.end()) {
    engine_foundation::log_error("result tag was not found");
    return static_cast<EngineRequestStatusCodes>(FEED_ANSWER_INCOMPLETE);
  }
  // A "result" that is no 32-bit integer is no success either.
  if (answer_status_value(result->second) != 0) {
    engine_foundation::log_error("json 'result' tag value should have SUCCESS value (0)");
    return static_cast<EngineRequestStatusCodes>(FEED_ANSWER_NOT_SUCCESS);
  }
  auto posts = answer.find("feed");
  if (posts == answer.end()) {
    engine_foundation::log_error("json 'feed' tag was not found");
    return static_cast<EngineRequestStatusCodes>(FEED_ANSWER_INCOMPLETE);
  }
  FeedPostItemsCollection::Items items;
  for (const auto& entry : posts->second.as_array()) {
    if (auto item = parse_feed_post_item(entry)) items.push_back(std::move(item));
  }
  collection.set_feed_post_items(std::move(items));
  return engine_foundation::REQUEST_SUCCESS;
}

}  // namespace feed
