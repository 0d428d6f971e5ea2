// Binding of the app-implemented interface ViewedAdsItem: native code holds the app's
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

#include "feed_gen/viewed_ads_item.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeViewedAdsItem final
    : public ::jnikit::JniJavaInterface<::feed_gen::ViewedAdsItem, NativeViewedAdsItem> {
 public:
  // A null string from the app is a kit assertion.
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::feed_gen::ViewedAdsItem {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    std::string get_view_url() override;
    std::string get_creative_id() override;
  };

  const jmethodID method_get_view_url = method("getViewUrl", "()Ljava/lang/String;");
  const jmethodID method_get_creative_id = method("getCreativeId", "()Ljava/lang/String;");

 private:
  NativeViewedAdsItem() : JniJavaInterface("com/corvel/feed/ViewedAdsItem") {}
  friend ::jnikit::JniClass<NativeViewedAdsItem>;
};

}  // namespace jnikit_generated
