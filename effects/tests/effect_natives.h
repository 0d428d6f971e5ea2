// For the JVM tests of the hosts and the face tracker provider: registering
// their natives with the embedded VM, the exception a native raises on a
// missing peer, and Java callbacks that run test code as a native.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdint>
#include <functional>
#include <iterator>

#include "effects/basic_effect_service_host.h"
#include "effects/effect_service_host_android.h"
#include "effects/face_tracker_data_provider_android.h"
#include "effects/hybrid.h"
#include "jvm_support.h"
#include "jvmtest.h"

namespace effects_test {

constexpr const char kNpe[] = "java.lang.NullPointerException: java.lang.NullPointerException";

// Registers the natives of the basic host, the Android host and the face
// tracker provider once, before the first test. A test file adds it with
// testing::AddGlobalTestEnvironment(new effects_test::RegisterEffectNatives).
class RegisterEffectNatives : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_EQ(qzjni::initialize(
                  jvmtest::vm(),
                  [] {
                    nuvex::services::android::BasicEffectServiceHost::registerNatives();
                    nuvex::services::android::EffectServiceHostAndroid::registerNatives();
                    nuvex::dataprovider::android::FaceTrackerDataProviderAndroid::registerNatives();
                  }),
              JNI_VERSION_1_6);
  }
};

// The native of NativeRunnable.run(): calls the function whose address the
// object holds, inside the native-entry frame.
inline void JNICALL runNativeRunnable(JNIEnv* env, jobject self) {
  nuvex::jni::nativeEntry(env, [&] {
    static const jfieldID body = [env, self] {
      nuvex::jni::LocalRef cls(env, env->GetObjectClass(self));
      return env->GetFieldID(static_cast<jclass>(cls.get()), "mBody", "J");
    }();
    auto* function = reinterpret_cast<const std::function<void()>*>(
        static_cast<intptr_t>(env->GetLongField(self, body)));
    if (function && *function) (*function)();
  });
}

// A new com.halvard.effects.testing.NativeRunnable (a local reference) whose
// run() calls `*body` on the thread that runs it. `body` must outlive every
// run().
inline jobject nativeRunnable(const std::function<void()>* body) {
  JNIEnv* env = jvmtest::env();
  static const bool registered = [env] {
    jclass cls = findClass("com/halvard/effects/testing/NativeRunnable");
    const JNINativeMethod methods[] = {qzjni::nativeMethod("run", "()V", &runNativeRunnable)};
    const bool ok =
        env->RegisterNatives(cls, methods, static_cast<jint>(std::size(methods))) == JNI_OK;
    env->DeleteLocalRef(cls);
    return ok;
  }();
  EXPECT_TRUE(registered);
  jclass cls = findClass("com/halvard/effects/testing/NativeRunnable");
  jobject runnable = env->NewObject(cls, env->GetMethodID(cls, "<init>", "(J)V"),
                                    static_cast<jlong>(reinterpret_cast<intptr_t>(body)));
  (void)env->ExceptionCheck();
  env->DeleteLocalRef(cls);
  return runnable;
}

}  // namespace effects_test
