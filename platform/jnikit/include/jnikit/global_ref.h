// Owning wrappers of JNI references.
//
// GlobalRef owns a global reference: usable on any thread, deleted when the
// wrapper is destroyed (skipped silently when no environment is available,
// for example after the VM is gone at process exit). LocalRef owns a local
// reference of the thread that made it and deletes it when destroyed.
#pragma once

#include <jni.h>

#include <utility>

namespace jnikit {

// Deletes a global reference if the calling thread can reach the VM.
void jniDeleteGlobalRef(jobject ref) noexcept;

template <typename T>
class GlobalRef {
 public:
  GlobalRef() = default;
  // Takes a new global reference to `ref` (which may be null or local).
  GlobalRef(JNIEnv* env, T ref) : ref_(ref ? static_cast<T>(env->NewGlobalRef(ref)) : nullptr) {}
  GlobalRef(GlobalRef&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
  GlobalRef& operator=(GlobalRef&& other) noexcept {
    if (this != &other) {
      reset();
      ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
  }
  GlobalRef(const GlobalRef&) = delete;
  GlobalRef& operator=(const GlobalRef&) = delete;
  ~GlobalRef() { reset(); }

  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

  void reset() noexcept {
    if (ref_) jniDeleteGlobalRef(ref_);
    ref_ = nullptr;
  }

  // Gives up ownership without deleting the reference.
  T release() { return std::exchange(ref_, nullptr); }

 private:
  T ref_ = nullptr;
};

template <typename T>
class LocalRef {
 public:
  LocalRef() = default;
  LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  LocalRef(LocalRef&& other) noexcept
      : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
  LocalRef& operator=(LocalRef&& other) noexcept {
    if (this != &other) {
      reset();
      env_ = other.env_;
      ref_ = std::exchange(other.ref_, nullptr);
    }
    return *this;
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  ~LocalRef() { reset(); }

  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

  void reset() noexcept {
    if (ref_) env_->DeleteLocalRef(ref_);
    ref_ = nullptr;
  }

  // Hands the reference on (for example as the result of a native).
  T release() { return std::exchange(ref_, nullptr); }

 private:
  JNIEnv* env_ = nullptr;
  T ref_ = nullptr;
};

}  // namespace jnikit
