// Binding of the app-implemented interface LoggerOutput: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/logger_output.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeLoggerOutput final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::LoggerOutput, NativeLoggerOutput> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::LoggerOutput {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    void d(const std::string& tag, const std::string& message) override;
    void e(const std::string& tag, const std::string& message) override;
    void i(const std::string& tag, const std::string& message) override;
    void v(const std::string& tag, const std::string& message) override;
    void w(const std::string& tag, const std::string& message) override;
  };

  const jmethodID method_d = method("d", "(Ljava/lang/String;Ljava/lang/String;)V");
  const jmethodID method_e = method("e", "(Ljava/lang/String;Ljava/lang/String;)V");
  const jmethodID method_i = method("i", "(Ljava/lang/String;Ljava/lang/String;)V");
  const jmethodID method_v = method("v", "(Ljava/lang/String;Ljava/lang/String;)V");
  const jmethodID method_w = method("w", "(Ljava/lang/String;Ljava/lang/String;)V");

 private:
  NativeLoggerOutput() : JniJavaInterface("com/corvel/engine/foundation/LoggerOutput") {}
  friend ::jnikit::JniClass<NativeLoggerOutput>;
};

}  // namespace jnikit_generated
