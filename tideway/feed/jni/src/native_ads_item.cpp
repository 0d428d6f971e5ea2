// Registers the class info of the AdsItem binding (its natives come with
// the ads bindings).
#include "jnikit_generated/native_ads_item.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAdsItem);

}  // namespace jnikit_generated
