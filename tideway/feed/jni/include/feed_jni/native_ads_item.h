// Binding of the natively implemented interface AdsItem (one ad): Java holds
// the native object as a AdsItem$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "feed_gen/ads_item.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeAdsItem final : public ::jnikit::JniCppInterface<::feed_gen::AdsItem, NativeAdsItem> {
 private:
  NativeAdsItem() : JniCppInterface("com/corvel/feed/AdsItem$CppProxy") {}
  friend ::jnikit::JniClass<NativeAdsItem>;
};

}  // namespace jnikit_generated
