// Binding of the app-implemented interface AdsItemsMarkAsViewedCallback: native code holds the app's
// Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "feed_gen/ads_items_mark_as_viewed_callback.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeAdsItemsMarkAsViewedCallback final
    : public ::jnikit::JniJavaInterface<::feed_gen::AdsItemsMarkAsViewedCallback,
                                        NativeAdsItemsMarkAsViewedCallback> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::feed_gen::AdsItemsMarkAsViewedCallback {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    void on_mark_ads_as_viewed(
        const ::engine_foundation_gen::optional<::engine_foundation_gen::Error>& error) override;
  };

  const jmethodID method_on_mark_ads_as_viewed =
      method("onMarkAdsAsViewed", "(Lcom/corvel/engine/foundation/Error;)V");

 private:
  NativeAdsItemsMarkAsViewedCallback()
      : JniJavaInterface("com/corvel/feed/AdsItemsMarkAsViewedCallback") {}
  friend ::jnikit::JniClass<NativeAdsItemsMarkAsViewedCallback>;
};

}  // namespace jnikit_generated
