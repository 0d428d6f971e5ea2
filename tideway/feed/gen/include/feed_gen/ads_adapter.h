// AdsAdapter is the app's entry to ads: fetching, view reports and likes.
//
// Implemented natively; the app calls it from any thread and receives every
// result on its UI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine_foundation_gen/optional.h"
#include "feed_gen/ads_items_fetch_callback.h"
#include "feed_gen/ads_items_mark_as_viewed_callback.h"
#include "feed_gen/viewed_ads_item.h"

namespace feed_gen {

class AdsAdapter {
 public:
  virtual ~AdsAdapter() {}

  virtual void fetch_ads_by_limit(
      int32_t limit, const engine_foundation_gen::optional<std::string>& advertising_id,
      const std::shared_ptr<AdsItemsFetchCallback>& callback) = 0;
  virtual void mark_ads_as_viewed(
      const std::shared_ptr<ViewedAdsItem>& viewed_item,
      const std::shared_ptr<AdsItemsMarkAsViewedCallback>& callback) = 0;
  // Likes stay on the device.
  virtual void like_ad(const std::string& creative_id) = 0;
  virtual void unlike_ad(const std::string& creative_id) = 0;
};

}  // namespace feed_gen
