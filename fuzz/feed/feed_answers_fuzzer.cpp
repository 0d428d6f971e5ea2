// Reads arbitrary bytes as the body of a feed or ads answer, as the web
// connector does, and gives the value (null for a body that is not JSON) to
// both answer parsers: each returns a status and a list, never throws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "feed/ads_items_rest_provider.h"
#include "feed/feed_post_items_collection.h"
#include "feed/feed_posts_rest_provider.h"
#include "tidejson/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::string err;
  const tidejson::Json value = tidejson::from_text(body, err);

  feed::FeedPostItemsCollection posts;
  const auto posts_status = feed::FeedPostsRestProvider::parse_feed_posts(value, posts);
  const auto items = posts.get_feed_post_items();
  if (posts_status != engine_foundation::REQUEST_SUCCESS && !items.empty()) std::abort();
  for (const auto& item : items) {
    if (!item) std::abort();
  }

  feed::AdsItemsRestProvider::AdsList ads;
  feed::AdsItemsRestProvider::parse_fetch_ads_by_limit(value, ads);
  for (const auto& ad : ads) {
    if (!ad) std::abort();
    ad->get_creative_id();
  }
  return 0;
}
