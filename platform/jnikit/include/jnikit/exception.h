// Exceptions across the bridge, in both directions.
//
// A Java exception that a JNI call leaves pending is cleared and thrown
// natively as jni_exception; a native exception that reaches an exported
// native is turned back into a pending Java exception. Kit assertions turn a
// failed internal check into a java.lang.Error thrown as jni_exception.
#pragma once

#include <jni.h>

#include <exception>
#include <memory>

#include "jnikit/global_ref.h"

namespace jnikit {

// A Java throwable carried through native code. Copies share the one global
// reference, which is released with the last copy.
class jni_exception : public std::exception {
 public:
  jni_exception(JNIEnv* env, jthrowable throwable);

  // The Java throwable (a global reference owned by this exception).
  jthrowable java_exception() const { return throwable_->get(); }

  // Makes the very throwable pending in Java again.
  void set_as_pending(JNIEnv* env) const noexcept;

  const char* what() const noexcept override;

 private:
  std::shared_ptr<GlobalRef<jthrowable>> throwable_;
};

// After a JNI call: if a Java exception is pending, clears it and throws it
// as jni_exception.
void jniExceptionCheck(JNIEnv* env);

// Throws a new java.lang.Error with the message "jnikit (<file>:<line>):
// <check>" (file without its directories) as jni_exception.
[[noreturn]] void jniThrowAssertion(JNIEnv* env, const char* file, int line, const char* check);

// Call inside a catch block only: makes the exception in flight pending in
// Java. A jni_exception re-raises its own throwable; another std::exception
// becomes a java.lang.RuntimeException carrying its what() text; anything
// else a RuntimeException with a fixed text.
void jniSetPendingFromCurrent(JNIEnv* env) noexcept;

}  // namespace jnikit

#define JNIKIT_ASSERT(env, check)                                               \
  do {                                                                          \
    if (!(check)) ::jnikit::jniThrowAssertion(env, __FILE__, __LINE__, #check); \
  } while (false)

// Closes the try block of an exported native: every exception becomes a
// pending Java exception and the native returns `...` (nothing for void).
#define JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(env, ...) \
  catch (...) {                                      \
    ::jnikit::jniSetPendingFromCurrent(env);         \
    return __VA_ARGS__;                              \
  }
