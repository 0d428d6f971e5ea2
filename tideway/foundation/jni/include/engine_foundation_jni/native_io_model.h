// Binding of the app-implemented interface IoModel: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/io_model.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeIoModel final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::IoModel, NativeIoModel> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::IoModel {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    std::string get_application_cache_path() override;
    std::string get_application_permanent_path() override;
  };

  const jmethodID method_get_application_cache_path =
      method("getApplicationCachePath", "()Ljava/lang/String;");
  const jmethodID method_get_application_permanent_path =
      method("getApplicationPermanentPath", "()Ljava/lang/String;");

 private:
  NativeIoModel() : JniJavaInterface("com/corvel/engine/foundation/IoModel") {}
  friend ::jnikit::JniClass<NativeIoModel>;
};

}  // namespace jnikit_generated
