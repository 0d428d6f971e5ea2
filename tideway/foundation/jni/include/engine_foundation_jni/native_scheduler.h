// Binding of the app-implemented interface Scheduler: native code holds the
// app's Java object as a JavaProxy that forwards each call to it.
//
// JavaProxy operations may be called on any thread attached to the VM; each
// runs in a local frame of its own. A Java exception reaches the caller as
// jnikit::jni_exception.
#pragma once

#include <jni.h>

#include <memory>

#include "engine_foundation_gen/scheduler.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeScheduler final
    : public ::jnikit::JniJavaInterface<::engine_foundation_gen::Scheduler, NativeScheduler> {
 public:
  class JavaProxy final : public ::jnikit::JavaProxyHandle<JavaProxy>,
                          public ::engine_foundation_gen::Scheduler {
   public:
    explicit JavaProxy(jobject object) : JavaProxyHandle(object) {}

    std::shared_ptr<::engine_foundation_gen::ScheduledTaskHandler>
    get_ui_thread_scheduled_task_handler(
        const std::shared_ptr<::engine_foundation_gen::AsyncTask>& task, int64_t first,
        int64_t second) override;
    std::shared_ptr<::engine_foundation_gen::ScheduledTaskHandler>
    get_bg_thread_scheduled_task_handler(
        const std::shared_ptr<::engine_foundation_gen::AsyncTask>& task, int64_t first,
        int64_t second) override;
  };

  const jmethodID method_get_ui_thread_scheduled_task_handler =
      method("getUiThreadScheduledTaskHandler",
             "(Lcom/corvel/engine/foundation/AsyncTask;JJ)Lcom/corvel/engine/foundation/"
             "ScheduledTaskHandler;");
  const jmethodID method_get_bg_thread_scheduled_task_handler =
      method("getBgThreadScheduledTaskHandler",
             "(Lcom/corvel/engine/foundation/AsyncTask;JJ)Lcom/corvel/engine/foundation/"
             "ScheduledTaskHandler;");

 private:
  NativeScheduler() : JniJavaInterface("com/corvel/engine/foundation/Scheduler") {}
  friend ::jnikit::JniClass<NativeScheduler>;
};

}  // namespace jnikit_generated
