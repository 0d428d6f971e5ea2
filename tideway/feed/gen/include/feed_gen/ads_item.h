// AdsItem is one ad as the ads service delivers it.
//
// Implemented natively (feed::AdsItem) and read by the app from any thread.
#pragma once

#include <cstdint>
#include <string>

namespace feed_gen {

class AdsItem {
 public:
  virtual ~AdsItem() {}

  virtual std::string get_brand_info() = 0;
  virtual std::string get_brand_image_url() = 0;
  virtual std::string get_disclaimer() = 0;
  virtual std::string get_image_url() = 0;
  virtual std::string get_title() = 0;
  virtual std::string get_summary() = 0;
  virtual std::string get_impression_url() = 0;
  virtual std::string get_view_url() = 0;
  virtual std::string get_click_url() = 0;
  virtual std::string get_share_url() = 0;
  virtual std::string get_call_to_action_text() = 0;
  virtual int32_t get_time_to_live() = 0;
  virtual std::string get_creative_id() = 0;
  virtual bool get_is_liked_by_current_user() = 0;
};

}  // namespace feed_gen
