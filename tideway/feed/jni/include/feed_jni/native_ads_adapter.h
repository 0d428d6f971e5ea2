// Binding of the natively implemented interface AdsAdapter (the ads adapter): Java holds
// the native object as a AdsAdapter$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "feed_gen/ads_adapter.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeAdsAdapter final
    : public ::jnikit::JniCppInterface<::feed_gen::AdsAdapter, NativeAdsAdapter> {
 private:
  NativeAdsAdapter() : JniCppInterface("com/corvel/feed/AdsAdapter$CppProxy") {}
  friend ::jnikit::JniClass<NativeAdsAdapter>;
};

}  // namespace jnikit_generated
