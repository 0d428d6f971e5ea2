// feed::AdsItem's field table and parse_ads_item.
#include "feed/ads_item.h"

#include "tidejson/json_map.h"

namespace feed {

using tidejson::Json;

namespace {

// A string field's reader.
template <void (AdsItem::*set)(const std::string&)>
void read_string(AdsItem& ad, Json& value) {
  (ad.*set)(value.as_string());
}

}  // namespace

// The write functions are null because this table serves reading alone. promotedBy has two
// entries, as its text goes to both the brand info and the disclaimer; promotedByTag is handed to
// the disclaimer too, so the order of those two disclaimer entries matters when an answer carries
// both members.
const JsonField<AdsItem> kAdsItemFields[14] = {
    {"promotedBy", nullptr, read_string<&AdsItem::set_brand_info>},
    {"id", nullptr, read_string<&AdsItem::set_creative_id>},
    {"iconUrl", nullptr, read_string<&AdsItem::set_brand_image_url>},
    {"imageUrl", nullptr, read_string<&AdsItem::set_image_url>},
    {"title", nullptr, read_string<&AdsItem::set_title>},
    {"text", nullptr, read_string<&AdsItem::set_summary>},
    {"promotedBy", nullptr, read_string<&AdsItem::set_disclaimer>},
    {"promotedByTag", nullptr, read_string<&AdsItem::set_disclaimer>},
    {"ctaText", nullptr, read_string<&AdsItem::set_call_to_action_text>},
    {"impressionUrl", nullptr, read_string<&AdsItem::set_impression_url>},
    {"viewUrl", nullptr, read_string<&AdsItem::set_view_url>},
    {"clickUrl", nullptr, read_string<&AdsItem::set_click_url>},
    {"shareUrl", nullptr, read_string<&AdsItem::set_share_url>},
    {"ttl", nullptr, [](AdsItem& ad, Json& value) { ad.set_time_to_live(value.as_int()); }},
};

std::shared_ptr<AdsItem> parse_ads_item(const Json& json) {
  // Null tells the caller to drop the element: parse_fetch_ads_by_limit leaves it out and goes on
  // with the rest of the list.
  if (json.get_type() != Json::object_type) return nullptr;
  auto ad = std::make_shared<AdsItem>();
  Json object = json;  // the answer is the caller's: its values are copied
  read_fields(kAdsItemFields, object, *ad);
  return ad;
}

}  // namespace feed
