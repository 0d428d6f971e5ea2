// Binding of the app-implemented interface ThreadLauncher: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/thread_launcher.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeThreadLauncher final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::ThreadLauncher,
                                        NativeThreadLauncher> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::ThreadLauncher {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    void start_thread(const ::engine_foundation_gen::optional<std::string>& name,
                      const std::shared_ptr<::engine_foundation_gen::AsyncTask>& runnable) override;
  };

  const jmethodID method_start_thread =
      method("startThread", "(Ljava/lang/String;Lcom/corvel/engine/foundation/AsyncTask;)V");

 private:
  NativeThreadLauncher() : JniJavaInterface("com/corvel/engine/foundation/ThreadLauncher") {}
  friend ::jnikit::JniClass<NativeThreadLauncher>;
};

}  // namespace jnikit_generated
