// ViewedAdsItem names an ad the user has seen, for a view report.
//
// Implemented by the app; read on whatever thread builds the report.
#pragma once

#include <string>

namespace feed_gen {

class ViewedAdsItem {
 public:
  virtual ~ViewedAdsItem() {}

  virtual std::string get_view_url() = 0;
  virtual std::string get_creative_id() = 0;
};

}  // namespace feed_gen
