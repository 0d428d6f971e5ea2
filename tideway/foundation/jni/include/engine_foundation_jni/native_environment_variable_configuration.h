// Binding of the app-implemented interface EnvironmentVariableConfiguration: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/environment_variable_configuration.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeEnvironmentVariableConfiguration final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::EnvironmentVariableConfiguration,
                                        NativeEnvironmentVariableConfiguration> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::EnvironmentVariableConfiguration {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    ::engine_foundation_gen::platform_type get_platform() override;
    std::string get_locale_name() override;
    std::shared_ptr<::engine_foundation_gen::DeviceInfoProvider> get_device_info_provider()
        override;
  };

  const jmethodID method_get_platform =
      method("getPlatform", "()Lcom/corvel/engine/foundation/PlatformType;");
  const jmethodID method_get_locale_name = method("getLocaleName", "()Ljava/lang/String;");
  const jmethodID method_get_device_info_provider =
      method("getDeviceInfoProvider", "()Lcom/corvel/engine/foundation/DeviceInfoProvider;");

 private:
  NativeEnvironmentVariableConfiguration()
      : JniJavaInterface("com/corvel/engine/foundation/EnvironmentVariableConfiguration") {}
  friend ::jnikit::JniClass<NativeEnvironmentVariableConfiguration>;
};

}  // namespace jnikit_generated
