// The JVM of a JVM test binary.
//
// The harness's main creates one JVM before any test runs (a process can
// hold only one), with -Xcheck:jni, the class path from JVMTEST_CLASSPATH,
// java.library.path from JVMTEST_LIBRARY_PATH and extra options from
// JVMTEST_OPTIONS (white-space separated). libjvm is opened at run time, so
// test binaries build for any target. Any thread may call these.
#pragma once

#include <jni.h>

#include <string>

namespace jvmtest {

// The process's JVM.
JavaVM* vm();

// The calling thread's JNIEnv, attaching the thread (as a daemon) if needed.
JNIEnv* env();

// Value of environment variable `name`, or "" when unset.
std::string getenv_or_empty(const char* name);

// Clears and returns the pending Java exception's toString(), or "" when
// none is pending.
std::string take_exception(JNIEnv* env);

}  // namespace jvmtest
