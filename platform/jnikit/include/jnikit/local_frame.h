// A JNI local frame for the lifetime of a scope.
//
// Every local reference made inside the scope is released when it ends, on
// every exit path including exceptions. Single thread: the scope belongs to
// the thread whose environment it was given.
#pragma once

#include <jni.h>

namespace jnikit {

class JniLocalScope {
 public:
  // Pushes a frame with room for `capacity` local references; a frame that
  // cannot be pushed is a kit assertion.
  JniLocalScope(JNIEnv* env, jint capacity);
  ~JniLocalScope();

  JniLocalScope(const JniLocalScope&) = delete;
  JniLocalScope& operator=(const JniLocalScope&) = delete;

 private:
  JNIEnv* env_;
};

}  // namespace jnikit
