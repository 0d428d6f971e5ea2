// qzjni: the JNI support library shared by the effect libraries.
//
// One copy of this library lives in the process, so the Java VM stored by
// initialize() is the one every effect library sees. It offers the
// environment of the current thread, class lookup, the translation of
// exceptions between Java and C++, the hybrid base class of native peers and
// soft error reporting. Every function may be called from any thread; those
// that need a JNI environment use the one of the calling thread.
#pragma once

#include <jni.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include "qzjni/local_ref.h"
#include "qzjni/native_method.h"
#include "qzjni/peer_registry.h"

namespace qzjni {

// Stores `vm`, registers the natives of the Java half (HybridData's
// destructor) and runs `init`. Returns the JNI version on success; when
// `init` throws, logs the failure, clears any pending Java exception and
// returns JNI_ERR, so that the Java library load fails.
jint initialize(JavaVM* vm, const std::function<void()>& init);

// The VM stored by initialize(), or null before.
JavaVM* javaVM();

// The JNI environment of the current thread.
struct Environment {
  // The environment of the innermost ThreadScope of this thread, else the
  // VM's environment for this thread. Throws std::runtime_error when the
  // thread is not attached to the VM.
  static JNIEnv* current();
};

// Brackets every native entry: makes `env` the thread's current environment
// until the scope closes. Scopes nest.
class ThreadScope {
 public:
  explicit ThreadScope(JNIEnv* env);
  ~ThreadScope();
  ThreadScope(const ThreadScope&) = delete;
  ThreadScope& operator=(const ThreadScope&) = delete;

 private:
  JNIEnv* previous_;
};

// A Java exception carried through C++ frames. Holds a global reference to
// the throwable, so it may cross threads and outlive the local frame.
class JniException : public std::exception {
 public:
  explicit JniException(jthrowable throwable);
  JniException(const JniException& other);
  JniException& operator=(const JniException&) = delete;
  ~JniException() override;
  const char* what() const noexcept override;
  jthrowable throwable() const { return throwable_; }

 private:
  jthrowable throwable_;
  std::string message_;
};

// A global class reference for `name` in slash form. Throws (with the Java
// exception kept) when the class is missing.
jclass findClassStatic(const char* name);

// When a Java exception is pending, clears it and throws it as a
// JniException.
void throwPendingJniExceptionAsCppException();

// Throws when `failed` is true: the pending Java exception if there is one,
// else a std::runtime_error.
void throwCppExceptionIf(bool failed);

// Throws a new Java exception of class `className` with `message`, and a
// JniException carrying it so that the native caller unwinds.
[[noreturn]] void throwNewJavaException(const char* className, const char* message);

// To be called inside a catch block: turns the exception being handled into
// a pending Java exception. A JniException is rethrown as its throwable,
// std::bad_alloc as OutOfMemoryError, any other exception as a
// RuntimeException with its what() text.
void translatePendingCppExceptionToJavaException() noexcept;

// Logs the formatted message and ends the process.
[[noreturn]] void assertInternal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The base class of every native peer of a Java hybrid object. The library
// deletes native peers through it.
class HybridBase {
 public:
  virtual ~HybridBase();
};

// The Java class com.halvard.jni.HybridData.
struct HybridData {
  // A new HybridData object (a local reference) with no native peer.
  static jobject create();
  // Cached class and field identifiers of the Java half.
  static jclass javaClass();
  static jfieldID destructorField();     // HybridData.mDestructor
  static jfieldID nativePointerField();  // HybridData$Destructor.mNativePointer
};

struct JString {
  // The text of `str` in standard UTF-8 (a lone surrogate becomes U+FFFD).
  // A null string raises a Java NullPointerException.
  static std::string toStdString(jstring str);
};

struct JByteBuffer {
  // The address of the bytes of the direct buffer `buffer`. Throws (with a
  // Java IllegalArgumentException) when the buffer is not direct.
  static uint8_t* getDirectBytes(jobject buffer);
  // The capacity in bytes of the direct buffer `buffer`, or -1 when it is not
  // direct.
  static jlong getDirectCapacity(jobject buffer);
};

// One soft error as reported by reportSoftError.
struct SoftErrorReport {
  int severity;
  std::string category;
  std::string message;
  bool hasException;
  unsigned value;
};
using SoftErrorHook = std::function<void(const SoftErrorReport&)>;

// Reports a soft error: logs it to the Android log and hands it to the hook,
// if one is installed.
void reportSoftError(int severity, const char* category, const char* message,
                     std::exception_ptr exception, unsigned value);

// Installs `hook` (or removes it, when empty); returns the previous one.
// For tests.
SoftErrorHook setSoftErrorHook(SoftErrorHook hook);

}  // namespace qzjni
