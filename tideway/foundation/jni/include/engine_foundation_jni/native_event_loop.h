// Binding of the app-implemented interface EventLoop: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/event_loop.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeEventLoop final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::EventLoop, NativeEventLoop> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::EventLoop {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    void post(const std::shared_ptr<::engine_foundation_gen::AsyncTask>& runnable) override;
  };

  const jmethodID method_post = method("post", "(Lcom/corvel/engine/foundation/AsyncTask;)V");

 private:
  NativeEventLoop() : JniJavaInterface("com/corvel/engine/foundation/EventLoop") {}
  friend ::jnikit::JniClass<NativeEventLoop>;
};

}  // namespace jnikit_generated
