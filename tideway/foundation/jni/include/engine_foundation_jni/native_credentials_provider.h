// Binding of the app-implemented interface CredentialsProvider: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/credentials_provider.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeCredentialsProvider final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::CredentialsProvider,
                                        NativeCredentialsProvider> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::CredentialsProvider {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    ::engine_foundation_gen::optional<std::unordered_map<std::string, std::string>>
    get_credentials_if_exist() override;
    void authenticate_and_fetch_credentials(
        const std::shared_ptr<::engine_foundation_gen::CredentialsCallback>& callback,
        ::engine_foundation_gen::authentication_request_reason reason) override;
  };

  const jmethodID method_get_credentials_if_exist =
      method("getCredentialsIfExist", "()Ljava/util/HashMap;");
  const jmethodID method_authenticate_and_fetch_credentials =
      method("authenticateAndFetchCredentials",
             "(Lcom/corvel/engine/foundation/CredentialsCallback;Lcom/corvel/engine/foundation/"
             "AuthenticationRequestReason;)V");

 private:
  NativeCredentialsProvider()
      : JniJavaInterface("com/corvel/engine/foundation/CredentialsProvider") {}
  friend ::jnikit::JniClass<NativeCredentialsProvider>;
};

}  // namespace jnikit_generated
