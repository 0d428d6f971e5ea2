// feed::AdsItem is one ad as the ads service delivers it: brand, texts,
// image and tracking URLs, its time to live, its creative id and whether the
// user liked it (set by the ads adapter from the device's ad likes, never
// read from JSON).
//
// Made by parse_ads_item and filled on one thread before the app sees it;
// afterwards the app reads it from any thread while the ads adapter may
// still set the liked flag, which is therefore atomic. An ad is never
// written to JSON.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "feed/json_field.h"
#include "feed_gen/ads_item.h"
#include "tidejson/json.h"

namespace feed {

class AdsItem final : public feed_gen::AdsItem {
 public:
  std::string get_brand_info() override { return brand_info_; }
  std::string get_brand_image_url() override { return brand_image_url_; }
  std::string get_disclaimer() override { return disclaimer_; }
  std::string get_image_url() override { return image_url_; }
  std::string get_title() override { return title_; }
  std::string get_summary() override { return summary_; }
  std::string get_impression_url() override { return impression_url_; }
  std::string get_view_url() override { return view_url_; }
  std::string get_click_url() override { return click_url_; }
  std::string get_share_url() override { return share_url_; }
  std::string get_call_to_action_text() override { return call_to_action_text_; }
  int32_t get_time_to_live() override { return time_to_live_; }
  std::string get_creative_id() override { return creative_id_; }
  bool get_is_liked_by_current_user() override { return is_liked_by_current_user_; }

  void set_brand_info(const std::string& v) { brand_info_ = v; }
  void set_brand_image_url(const std::string& v) { brand_image_url_ = v; }
  void set_disclaimer(const std::string& v) { disclaimer_ = v; }
  void set_image_url(const std::string& v) { image_url_ = v; }
  void set_title(const std::string& v) { title_ = v; }
  void set_summary(const std::string& v) { summary_ = v; }
  void set_impression_url(const std::string& v) { impression_url_ = v; }
  void set_view_url(const std::string& v) { view_url_ = v; }
  void set_click_url(const std::string& v) { click_url_ = v; }
  void set_share_url(const std::string& v) { share_url_ = v; }
  void set_call_to_action_text(const std::string& v) { call_to_action_text_ = v; }
  void set_time_to_live(int32_t v) { time_to_live_ = v; }
  void set_creative_id(const std::string& v) { creative_id_ = v; }
  void set_is_liked_by_current_user(bool v) { is_liked_by_current_user_ = v; }

 private:
  std::string brand_info_;
  std::string brand_image_url_;
  std::string disclaimer_;
  std::string image_url_;
  std::string title_;
  std::string summary_;
  std::string impression_url_;
  std::string view_url_;
  std::string click_url_;
  std::string share_url_;
  std::string call_to_action_text_;
  int32_t time_to_live_ = 0;
  std::string creative_id_;
  std::atomic<bool> is_liked_by_current_user_{false};
};

// The ads field table, read in this order: "promotedBy" (brand info), "id",
// "iconUrl", "imageUrl", "title", "text", "promotedBy" (disclaimer),
// "promotedByTag" (disclaimer again, so it wins when present), "ctaText",
// "impressionUrl", "viewUrl", "clickUrl", "shareUrl", "ttl". Entries have
// readers only.
extern const JsonField<AdsItem> kAdsItemFields[14];

// One ad of the ads service's "ads" list: a new ad, or empty (nothing
// logged) when the value is not an object. Keys that are missing leave the
// defaults (empty strings, 0, not liked).
std::shared_ptr<AdsItem> parse_ads_item(const tidejson::Json& json);

}  // namespace feed
