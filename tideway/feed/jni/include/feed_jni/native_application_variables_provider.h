// Binding of the app-implemented interface ApplicationVariablesProvider: native code holds the app's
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

#include "feed_gen/application_variables_provider.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeApplicationVariablesProvider final
    : public ::jnikit::JniJavaInterface<::feed_gen::ApplicationVariablesProvider,
                                        NativeApplicationVariablesProvider> {
 public:
  // A null string from the app is a kit assertion.
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::feed_gen::ApplicationVariablesProvider {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    int64_t get_app_id() override;
    std::string get_app_secret() override;
    std::string get_user_agent() override;
    std::string get_language_locale() override;
    std::string get_country_code() override;
    std::string get_client_version() override;
  };

  const jmethodID method_get_app_id = method("getAppId", "()J");
  const jmethodID method_get_app_secret = method("getAppSecret", "()Ljava/lang/String;");
  const jmethodID method_get_user_agent = method("getUserAgent", "()Ljava/lang/String;");
  const jmethodID method_get_language_locale = method("getLanguageLocale", "()Ljava/lang/String;");
  const jmethodID method_get_country_code = method("getCountryCode", "()Ljava/lang/String;");
  const jmethodID method_get_client_version = method("getClientVersion", "()Ljava/lang/String;");

 private:
  NativeApplicationVariablesProvider()
      : JniJavaInterface("com/corvel/feed/ApplicationVariablesProvider") {}
  friend ::jnikit::JniClass<NativeApplicationVariablesProvider>;
};

}  // namespace jnikit_generated
