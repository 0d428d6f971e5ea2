// The body shared by the getter natives of the feed's native-implemented
// records: take the native object from its handle, call the getter and
// convert its result with the marshaller. A native exception becomes a
// pending Java exception and the native returns null, 0 or false.
#pragma once

#include <jni.h>

#include <utility>

#include "jnikit/exception.h"
#include "jnikit/global_ref.h"

namespace jnikit_generated {

template <class T>
T jni_result(T value) {
  return value;
}
template <class T>
T jni_result(::jnikit::LocalRef<T>&& value) {
  return value.release();
}

template <class Binding, class Marshal, class JType, class Interface, class R>
JType call_getter(JNIEnv* env, jlong native_ref, R (Interface::*getter)()) {
  try {
    auto& object = Binding::from_ref(env, native_ref);
    return jni_result(Marshal::to_java(env, (object.*getter)()));
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(env, JType{})
}

}  // namespace jnikit_generated
