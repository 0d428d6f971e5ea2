// LocalRef holds one JNI local reference and deletes it when it goes out of
// scope, on every path. It belongs to the thread (and the native frame) whose
// environment made the reference.
#pragma once

#include <jni.h>

namespace qzjni {

class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;

  // The reference, still owned by the holder; null when there is none.
  jobject get() const { return ref_; }
  // Hands the reference to the caller, who deletes it.
  jobject release() {
    jobject ref = ref_;
    ref_ = nullptr;
    return ref;
  }

 private:
  JNIEnv* env_;
  jobject ref_;
};

}  // namespace qzjni
