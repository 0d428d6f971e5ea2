// The VM that the library was loaded into, and each thread's environment.
//
// jniInit stores the VM when the library is loaded; jniShutdown forgets it
// when the library is unloaded. Any thread may call these.
#pragma once

#include <jni.h>

namespace jnikit {

// Stores `vm`, then builds every registered class info (class_registry.h),
// one after another, on the calling thread. Stops at the first initialiser
// that fails and leaves its error pending in Java.
void jniInit(JavaVM* vm);

// Forgets the VM. Class infos stay allocated; no binding may be used after.
void jniShutdown();

// The VM stored by jniInit, or null.
JavaVM* jniGetVM();

// The calling thread's environment (JNI version 1.6). The thread must be
// attached to the VM: on a thread that is not, the process is aborted with
// a message, since no call into Java can be made there.
JNIEnv* jniGetThreadEnv();

// The calling thread's environment, or null when the VM is gone or the
// thread is not attached. Release paths use this and skip their JNI work
// when it gives null.
JNIEnv* jniGetThreadEnvIfAttached();

}  // namespace jnikit
