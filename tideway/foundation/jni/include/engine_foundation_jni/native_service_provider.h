// Binding of the app-implemented interface ServiceProvider: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/service_provider.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeServiceProvider final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::ServiceProvider,
                                        NativeServiceProvider> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::ServiceProvider {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    std::shared_ptr<::engine_foundation_gen::Http> get_http() override;
    std::shared_ptr<::engine_foundation_gen::Reachability> get_reachability() override;
    std::shared_ptr<::engine_foundation_gen::ThreadLauncher> get_backend_thread_launcher() override;
    std::shared_ptr<::engine_foundation_gen::EventLoop> get_ui_thread_handler() override;
    std::shared_ptr<::engine_foundation_gen::IoModel> get_io_model() override;
    std::shared_ptr<::engine_foundation_gen::LoggerOutput> get_logger() override;
    std::shared_ptr<::engine_foundation_gen::Scheduler> get_scheduler() override;
    std::shared_ptr<::engine_foundation_gen::CredentialsProvider> get_credentials_provider()
        override;
  };

  const jmethodID method_get_http = method("getHttp", "()Lcom/corvel/engine/foundation/Http;");
  const jmethodID method_get_reachability =
      method("getReachability", "()Lcom/corvel/engine/foundation/Reachability;");
  const jmethodID method_get_backend_thread_launcher =
      method("getBackendThreadLauncher", "()Lcom/corvel/engine/foundation/ThreadLauncher;");
  const jmethodID method_get_ui_thread_handler =
      method("getUiThreadHandler", "()Lcom/corvel/engine/foundation/EventLoop;");
  const jmethodID method_get_io_model =
      method("getIoModel", "()Lcom/corvel/engine/foundation/IoModel;");
  const jmethodID method_get_logger =
      method("getLogger", "()Lcom/corvel/engine/foundation/LoggerOutput;");
  const jmethodID method_get_scheduler =
      method("getScheduler", "()Lcom/corvel/engine/foundation/Scheduler;");
  const jmethodID method_get_credentials_provider =
      method("getCredentialsProvider", "()Lcom/corvel/engine/foundation/CredentialsProvider;");

 private:
  NativeServiceProvider() : JniJavaInterface("com/corvel/engine/foundation/ServiceProvider") {}
  friend ::jnikit::JniClass<NativeServiceProvider>;
};

}  // namespace jnikit_generated
