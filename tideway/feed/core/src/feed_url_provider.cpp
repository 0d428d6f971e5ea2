// The about-ads help page address of FeedUrlProvider.
#include "feed_gen/feed_url_provider.h"

namespace feed_gen {
namespace {

// A constant array, so it is complete before any code of the library runs.
const char kAboutCorvelAdsUrl[] = "http://" TIDEWAY_HELP_SITE_HOST "/ads";

}  // namespace

std::string FeedUrlProvider::get_about_corvel_ads_url() { return kAboutCorvelAdsUrl; }

}  // namespace feed_gen
