// AdsItemsFetchCallback receives the result of one ads fetch.
//
// Implemented by the app; called once per fetch on the app's UI thread.
#pragma once

#include <memory>
#include <vector>

#include "engine_foundation_gen/error.h"
#include "engine_foundation_gen/optional.h"
#include "feed_gen/ads_item.h"

namespace feed_gen {

class AdsItemsFetchCallback {
 public:
  virtual ~AdsItemsFetchCallback() {}

  // `error` is absent on success; the list reaches Java as an ArrayList,
  // never null.
  virtual void on_fetch_ads_by_limit(
      const std::vector<std::shared_ptr<AdsItem>>& ads,
      const engine_foundation_gen::optional<engine_foundation_gen::Error>& error) = 0;
};

}  // namespace feed_gen
