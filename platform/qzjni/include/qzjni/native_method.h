// nativeMethod builds one entry of a RegisterNatives table. JNINativeMethod
// types its name and signature as writable strings although the VM only reads
// them; the entry points at copies that the library keeps for the life of the
// process, so no caller casts a string literal's constness away. May be called
// from any thread.
#pragma once

#include <jni.h>

namespace qzjni {

// The entry for `name`, `signature` and the native function at `function`.
JNINativeMethod nativeMethodEntry(const char* name, const char* signature, void* function);

// The same for a native function of any JNI signature.
template <class Function>
JNINativeMethod nativeMethod(const char* name, const char* signature, Function* function) {
  return nativeMethodEntry(name, signature, reinterpret_cast<void*>(function));
}

}  // namespace qzjni
