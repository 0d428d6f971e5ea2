// Binding of the app-implemented interface ScheduledTaskHandler: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/scheduled_task_handler.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeScheduledTaskHandler final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::ScheduledTaskHandler,
                                        NativeScheduledTaskHandler> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::ScheduledTaskHandler {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    void start() override;
    void update_interval_in_millisec(int64_t interval) override;
    void stop() override;
  };

  const jmethodID method_start = method("start", "()V");
  const jmethodID method_update_interval_in_millisec = method("updateIntervalInMillisec", "(J)V");
  const jmethodID method_stop = method("stop", "()V");

 private:
  NativeScheduledTaskHandler()
      : JniJavaInterface("com/corvel/engine/foundation/ScheduledTaskHandler") {}
  friend ::jnikit::JniClass<NativeScheduledTaskHandler>;
};

}  // namespace jnikit_generated
