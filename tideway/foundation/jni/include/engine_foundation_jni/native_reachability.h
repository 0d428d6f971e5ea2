// Binding of the app-implemented interface Reachability: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/reachability.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeReachability final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::Reachability, NativeReachability> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::Reachability {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    void register_for_event_if_necessary(
        ::engine_foundation_gen::reachability_event event,
        const std::shared_ptr<::engine_foundation_gen::ReachabilityCallback>& callback,
        const std::shared_ptr<::engine_foundation_gen::UniqueObjectIdentifier>& identifier)
        override;
    void unregister_from_event(
        const std::shared_ptr<::engine_foundation_gen::UniqueObjectIdentifier>& identifier)
        override;
    bool is_reachability_supported() override;
  };

  const jmethodID method_register_for_event_if_necessary =
      method("registerForEventIfNecessary",
             "(Lcom/corvel/engine/foundation/ReachabilityEvent;Lcom/corvel/engine/foundation/"
             "ReachabilityCallback;Lcom/corvel/engine/foundation/UniqueObjectIdentifier;)V");
  const jmethodID method_unregister_from_event =
      method("unregisterFromEvent", "(Lcom/corvel/engine/foundation/UniqueObjectIdentifier;)V");
  const jmethodID method_is_reachability_supported = method("isReachabilitySupported", "()Z");

 private:
  NativeReachability() : JniJavaInterface("com/corvel/engine/foundation/Reachability") {}
  friend ::jnikit::JniClass<NativeReachability>;
};

}  // namespace jnikit_generated
