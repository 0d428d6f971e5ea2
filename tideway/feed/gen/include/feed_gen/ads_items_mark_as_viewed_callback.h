// AdsItemsMarkAsViewedCallback receives the result of one view report.
//
// Implemented by the app; called once per report on the app's UI thread.
#pragma once

#include "engine_foundation_gen/error.h"
#include "engine_foundation_gen/optional.h"

namespace feed_gen {

class AdsItemsMarkAsViewedCallback {
 public:
  virtual ~AdsItemsMarkAsViewedCallback() {}

  // `error` is absent when the report was delivered.
  virtual void on_mark_ads_as_viewed(
      const engine_foundation_gen::optional<engine_foundation_gen::Error>& error) = 0;
};

}  // namespace feed_gen
