// Binding of the app-implemented interface AdsItemsFetchCallback: native code holds the app's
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

#include "feed_gen/ads_items_fetch_callback.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeAdsItemsFetchCallback final
    : public ::jnikit::JniJavaInterface<::feed_gen::AdsItemsFetchCallback,
                                        NativeAdsItemsFetchCallback> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::feed_gen::AdsItemsFetchCallback {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    void on_fetch_ads_by_limit(
        const std::vector<std::shared_ptr<::feed_gen::AdsItem>>& ads,
        const ::engine_foundation_gen::optional<::engine_foundation_gen::Error>& error) override;
  };

  const jmethodID method_on_fetch_ads_by_limit =
      method("onFetchAdsByLimit", "(Ljava/util/ArrayList;Lcom/corvel/engine/foundation/Error;)V");

 private:
  NativeAdsItemsFetchCallback() : JniJavaInterface("com/corvel/feed/AdsItemsFetchCallback") {}
  friend ::jnikit::JniClass<NativeAdsItemsFetchCallback>;
};

}  // namespace jnikit_generated
