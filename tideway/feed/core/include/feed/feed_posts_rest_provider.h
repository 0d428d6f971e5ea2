// feed::FeedPostsRestProvider asks the public-group feed web service for a
// page of posts (the generic feed, or the one personalised for the user's
// access token) and turns the answer into a FeedPostItemsCollection.
//
// Any thread may fetch: a fetch only builds the URL and hands it to the web
// connector. The completion runs on the connector's runner. The provider
// has no mutable state. Create it with std::make_shared (a request holds
// the provider until it completes).
//
// Every query value is percent-encoded, so a value holding "&", "=", "?" or
// "#" stays one value. The URL carries the secret and the token: nothing
// here logs it (the connector's own line leaves the query out).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine_foundation/engine_request_status_codes.h"
#include "engine_foundation/web_connector_interface.h"
#include "feed/feed_post_items_collection.h"
#include "feed/feed_request_params.h"
#include "tidejson/json.h"

namespace feed {

// Statuses of the feed service's answer, beside the connector's own.
enum FeedPostsAnswerStatus : int32_t {
  // No "result" or no "feed" member (also an empty or non-object body).
  FEED_ANSWER_INCOMPLETE = 1001,
  // "result" is not 0, or not an integer number within 32 bits.
  FEED_ANSWER_NOT_SUCCESS = 1002,
};

class FeedPostsRestProvider : public std::enable_shared_from_this<FeedPostsRestProvider> {
 public:
  using Completion = std::function<void(engine_foundation::EngineRequestStatusCodes,
                                        const std::shared_ptr<FeedPostItemsCollection>&)>;

  explicit FeedPostsRestProvider(
      std::shared_ptr<engine_foundation::WebConnectorInterface> web_connector);

  // Sends the personalised request when the fetch type is PERSONALIZED,
  // else the generic one, as a plain GET, and returns. `completion` runs
  // once, on the connector's runner, with a collection that is empty unless
  // the status is 0: the connector's failure status, or that of
  // parse_feed_posts.
  void fetch_feed_posts(const FeedRequestParams& request, Completion completion);

  // <base>get_generic_feed?cc=..&sort=0|1&appId=..&appSecret=.., the base
  // chosen by the deployment flag when called.
  static std::string generic_feed_url(const FeedRequestParams& request);
  // <base>get_personalized_feed?auth_token=..&cc=..&sort=..&appId=..&appSecret=..
  static std::string personalized_feed_url(const FeedRequestParams& request);

  // Fills `collection` with the posts of the answer `value` and returns 0;
  // or returns FEED_ANSWER_INCOMPLETE or FEED_ANSWER_NOT_SUCCESS (logged),
  // leaving `collection` as it was. Entries of "feed" that give no item are
  // left out.
  static engine_foundation::EngineRequestStatusCodes parse_feed_posts(
      const tidejson::Json& value, FeedPostItemsCollection& collection);

 private:
  std::shared_ptr<engine_foundation::WebConnectorInterface> web_connector_;
};

}  // namespace feed
