// Binding of the app-implemented interface FeedServiceProvider: native code holds the app's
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

#include "feed_gen/feed_service_provider.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeFeedServiceProvider final
    : public ::jnikit::JniJavaInterface<::feed_gen::FeedServiceProvider,
                                        NativeFeedServiceProvider> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::feed_gen::FeedServiceProvider {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    std::shared_ptr<::feed_gen::ApplicationVariablesProvider> get_application_variables_provider()
        override;
  };

  const jmethodID method_get_application_variables_provider =
      method("getApplicationVariablesProvider", "()Lcom/corvel/feed/ApplicationVariablesProvider;");

 private:
  NativeFeedServiceProvider() : JniJavaInterface("com/corvel/feed/FeedServiceProvider") {}
  friend ::jnikit::JniClass<NativeFeedServiceProvider>;
};

}  // namespace jnikit_generated
