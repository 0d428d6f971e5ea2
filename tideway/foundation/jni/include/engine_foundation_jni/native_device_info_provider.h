// Binding of the app-implemented interface DeviceInfoProvider: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/device_info_provider.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeDeviceInfoProvider final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::DeviceInfoProvider,
                                        NativeDeviceInfoProvider> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::DeviceInfoProvider {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    int32_t get_screen_width_pixels() override;
    int32_t get_screen_height_pixels() override;
  };

  const jmethodID method_get_screen_width_pixels = method("getScreenWidthPixels", "()I");
  const jmethodID method_get_screen_height_pixels = method("getScreenHeightPixels", "()I");

 private:
  NativeDeviceInfoProvider()
      : JniJavaInterface("com/corvel/engine/foundation/DeviceInfoProvider") {}
  friend ::jnikit::JniClass<NativeDeviceInfoProvider>;
};

}  // namespace jnikit_generated
