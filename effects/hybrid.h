// Binding of native objects to their Java hybrid objects, and the frame
// around every native entry.
//
// A Java hybrid object owns its native peer through a com.halvard.jni
// HybridData: the peer's address (of its qzjni::HybridBase part) sits in the
// HybridData's destructor object, and qzjni deletes the peer when Java
// resets or collects the HybridData. Every native holds its peer in use
// (useNative) while it runs. The reset or collection does not wait for the
// natives in flight: it deletes the peer at once when none runs on it, else
// the last of them deletes it as it returns. A native called after the reset
// finds no peer and raises a Java NullPointerException. A native class T
// names the Java class that declares its "mHybridData" field in
// T::kJavaHybridClass.
#pragma once

#include <jni.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "qzjni/qzjni.h"

namespace nuvex {
namespace jni {

using qzjni::LocalRef;

[[noreturn]] inline void throwNullPointer() {
  qzjni::throwNewJavaException("java/lang/NullPointerException", "java.lang.NullPointerException");
}

// Stores `object` as the native peer of `hybridData`. A HybridData holds one
// peer for its whole life: a second one ends the process. A null `object`
// detaches and deletes the present peer.
inline void setNativePeer(jobject hybridData, std::unique_ptr<qzjni::HybridBase> object) {
  JNIEnv* env = qzjni::Environment::current();
  LocalRef destructor(env, env->GetObjectField(hybridData, qzjni::HybridData::destructorField()));
  qzjni::throwPendingJniExceptionAsCppException();
  if (!destructor.get()) throwNullPointer();
  const jfieldID pointerField = qzjni::HybridData::nativePointerField();
  const jlong old = env->GetLongField(destructor.get(), pointerField);
  if (old != 0 && object) {
    qzjni::assertInternal("Attempt to set C++ native pointer twice");
  }
  qzjni::HybridBase* peer = object.release();
  if (peer) qzjni::registerPeer(peer);
  env->SetLongField(destructor.get(), pointerField,
                    static_cast<jlong>(reinterpret_cast<intptr_t>(peer)));
  if (old != 0) qzjni::deletePeer(reinterpret_cast<qzjni::HybridBase*>(static_cast<intptr_t>(old)));
}

// A new HybridData (local reference) owning `object`. The object is deleted
// when anything fails before Java owns it.
template <class T>
jobject attachNative(std::unique_ptr<T> object) {
  jobject hybridData = qzjni::HybridData::create();
  LocalRef guard(qzjni::Environment::current(), hybridData);
  setNativePeer(hybridData, std::unique_ptr<qzjni::HybridBase>(std::move(object)));
  return guard.release();
}

// The destructor object of `javaObject`'s hybrid data; throws a Java
// NullPointerException when it has none.
template <class T>
jobject findDestructor(JNIEnv* env, jobject javaObject) {
  if (!javaObject) throwNullPointer();
  // Whether T's Java objects carry their destructor themselves is decided by
  // the first object looked up.
  static const bool isHybridClass = [env, javaObject] {
    static const jclass base = qzjni::findClassStatic("com/halvard/jni/HybridClassBase");
    LocalRef cls(env, env->GetObjectClass(javaObject));
    return env->IsAssignableFrom(static_cast<jclass>(cls.get()), base) == JNI_TRUE;
  }();
  if (isHybridClass) {
    jobject destructor = env->GetObjectField(javaObject, qzjni::HybridData::destructorField());
    qzjni::throwPendingJniExceptionAsCppException();
    return destructor;
  }
  static const jfieldID hybridDataField = [env] {
    static const jclass cls = qzjni::findClassStatic(T::kJavaHybridClass);
    jfieldID f = env->GetFieldID(cls, "mHybridData", "Lcom/halvard/jni/HybridData;");
    qzjni::throwCppExceptionIf(f == nullptr);
    return f;
  }();
  LocalRef hybridData(env, env->GetObjectField(javaObject, hybridDataField));
  qzjni::throwPendingJniExceptionAsCppException();
  if (!hybridData.get()) throwNullPointer();
  jobject destructor = env->GetObjectField(hybridData.get(), qzjni::HybridData::destructorField());
  qzjni::throwPendingJniExceptionAsCppException();
  return destructor;
}

// The native peer of a Java object, kept from deletion while this object
// lives (see qzjni::PeerUse). Stays on the thread that took it; when it goes
// after its Java object was reset, it deletes the peer.
template <class T>
class NativeUse {
 public:
  NativeUse(qzjni::PeerUse use, T* native) : use_(std::move(use)), native_(native) {}
  T* get() const { return native_; }
  T* operator->() const { return native_; }
  T& operator*() const { return *native_; }
  // The peer's registration, to take a use of it again later.
  uint64_t serial() const { return use_.serial(); }

 private:
  qzjni::PeerUse use_;
  T* native_;
};

// The native peer of `javaObject`, in use until the result goes. Throws a
// Java NullPointerException when the object has no peer or its peer is being
// deleted; a peer of another type ends the process.
template <class T>
NativeUse<T> useNative(jobject javaObject) {
  JNIEnv* env = qzjni::Environment::current();
  LocalRef destructor(env, findDestructor<T>(env, javaObject));
  if (!destructor.get()) throwNullPointer();
  // The pointer is read under the registry's lock, so it cannot be deleted
  // (and its address reused) before the use is taken.
  qzjni::PeerUse use = qzjni::usePeer([env, &destructor] {
    const jlong pointer =
        env->GetLongField(destructor.get(), qzjni::HybridData::nativePointerField());
    return reinterpret_cast<qzjni::HybridBase*>(static_cast<intptr_t>(pointer));
  });
  if (!use) throwNullPointer();
  T* native = dynamic_cast<T*>(use.get());
  if (!native) qzjni::assertInternal("Incorrect C++ type in hybrid field");
  return NativeUse<T>(std::move(use), native);
}

// The native peer of `javaObject`, without keeping it: for callers that know
// it outlives their use (the object's owner, tests).
template <class T>
T* findNative(jobject javaObject) {
  return useNative<T>(javaObject).get();
}

// Runs `body` as a native entry: in a thread scope of `env`, with any
// exception turned into a pending Java exception and the zero value returned.
template <class F>
auto nativeEntry(JNIEnv* env, F&& body) -> decltype(body()) {
  using R = decltype(body());
  qzjni::ThreadScope scope(env);
  try {
    return body();
  } catch (...) {
    qzjni::translatePendingCppExceptionToJavaException();
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      return R();
    }
  }
}

}  // namespace jni
}  // namespace nuvex
