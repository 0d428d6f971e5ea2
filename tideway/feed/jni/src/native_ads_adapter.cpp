// Registers the class infos of the AdsAdapter binding and of the
// conversions of its natives (which come with the ads adapter).
#include "jnikit_generated/native_ads_adapter.h"

#include "jnikit_generated/native_ads_items_fetch_callback.h"
#include "jnikit_generated/native_ads_items_mark_as_viewed_callback.h"
#include "jnikit_generated/native_viewed_ads_item.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAdsAdapter);
JNIKIT_REGISTER_CLASS(NativeAdsItemsFetchCallback);
JNIKIT_REGISTER_CLASS(NativeAdsItemsMarkAsViewedCallback);
JNIKIT_REGISTER_CLASS(NativeViewedAdsItem);

}  // namespace jnikit_generated
