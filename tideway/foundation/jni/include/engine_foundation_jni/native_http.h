// Binding of the app-implemented interface Http: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/http.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeHttp final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::Http, NativeHttp> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::Http {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    void get(const std::string& url,
             const std::shared_ptr<::engine_foundation_gen::HttpCallback>& callback) override;
    void post(const std::string& url, const std::string& body,
              const std::shared_ptr<::engine_foundation_gen::HttpCallback>& callback) override;
  };

  const jmethodID method_get =
      method("get", "(Ljava/lang/String;Lcom/corvel/engine/foundation/HttpCallback;)V");
  const jmethodID method_post = method(
      "post", "(Ljava/lang/String;Ljava/lang/String;Lcom/corvel/engine/foundation/HttpCallback;)V");

 private:
  NativeHttp() : JniJavaInterface("com/corvel/engine/foundation/Http") {}
  friend ::jnikit::JniClass<NativeHttp>;
};

}  // namespace jnikit_generated
