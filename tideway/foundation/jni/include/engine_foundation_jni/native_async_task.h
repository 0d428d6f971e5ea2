// Binding of the natively implemented interface AsyncTask: Java holds the
// native object as a AsyncTask$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/async_task.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeAsyncTask final
    : public ::jnikit::JniCppInterface<::engine_foundation_gen::AsyncTask, NativeAsyncTask> {
 private:
  NativeAsyncTask() : JniCppInterface("com/corvel/engine/foundation/AsyncTask$CppProxy") {}
  friend ::jnikit::JniClass<NativeAsyncTask>;
};

}  // namespace jnikit_generated
