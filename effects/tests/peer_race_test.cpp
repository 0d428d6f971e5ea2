// Closing the basic host and releasing its provider while the camera thread
// sends frames and another thread calls the provider's natives, many rounds:
// no native may run on a deleted peer, no close waits for them, and every
// native called after the close raises the NullPointerException of a
// missing peer. A round that hangs ends the process with a thread dump.
#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "effects/basic_effect_service_host.h"
#include "effect_natives.h"
#include "effects/effect_service_host_android.h"
#include "effects/face_tracker_data_provider_android.h"
#include "effects/hybrid.h"
#include "jvm_support.h"
#include "jvmtest.h"
#include "mienscan/script.h"
#include "test_support.h"
#include "watchdog.h"

namespace {

using effects_test::callVoid;
using effects_test::newObject;
using effects_test::pendingException;
using nuvex::dataprovider::android::FaceTrackerDataProviderAndroid;
using nuvex::services::android::EffectServiceHostAndroid;

using effects_test::kNpe;
constexpr int kRounds = 150;

const auto* const g_registered =
    testing::AddGlobalTestEnvironment(new effects_test::RegisterEffectNatives);
const bool g_watched = effects_test::watchEveryTest();

JNIEnv* env() { return jvmtest::env(); }

// A thread attached to the VM that calls natives on `target` until one raises
// the exception of a missing peer. It tells `started` after its first
// complete pass; any other exception is a failure.
class NativeCaller {
 public:
  using Pass = void (*)(JNIEnv*, jobject target, jobject extra);

  NativeCaller(jobject target, jobject extra, Pass pass) {
    JNIEnv* e = env();
    target_ = e->NewGlobalRef(target);
    extra_ = extra ? e->NewGlobalRef(extra) : nullptr;
    std::future<void> started = started_.get_future();
    thread_ = std::thread([this, pass] { run(pass); });
    started.wait();
  }
  ~NativeCaller() {
    if (thread_.joinable()) thread_.join();
    env()->DeleteGlobalRef(target_);
    if (extra_) env()->DeleteGlobalRef(extra_);
  }
  // Waits for the thread to meet the missing peer; returns the exception
  // that ended it.
  std::string finish() {
    thread_.join();
    return ending_;
  }

 private:
  void run(Pass pass) {
    JNIEnv* e = nullptr;
    jvmtest::vm()->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
    bool told = false;
    for (;;) {
      pass(e, target_, extra_);
      std::string exception = pendingException();
      if (!exception.empty()) {
        ending_ = exception;
        break;
      }
      if (!told) {
        told = true;
        started_.set_value();
      }
    }
    if (!told) started_.set_value();
    jvmtest::vm()->DetachCurrentThread();
  }

  jobject target_ = nullptr;
  jobject extra_ = nullptr;
  std::promise<void> started_;
  std::string ending_;
  std::thread thread_;
};

jmethodID methodOf(JNIEnv* e, jobject object, const char* name, const char* signature) {
  jclass cls = e->GetObjectClass(object);
  jmethodID id = e->GetMethodID(cls, name, signature);
  e->DeleteLocalRef(cls);
  return id;
}

// The camera: the format, then a frame as a byte array and one in a direct
// buffer (`extra` holds the frame array).
void cameraPass(JNIEnv* e, jobject host, jobject frame) {
  static std::vector<uint8_t> memory(64 * 48, 100);
  const jmethodID setup = methodOf(e, host, "setupImageSourceFacet", "(IIIIZ)V");
  const jmethodID updateArray = methodOf(e, host, "nativeUpdateFrame", "([B)V");
  const jmethodID updateBuffer =
      methodOf(e, host, "nativeUpdateFrame", "(Ljava/nio/ByteBuffer;I)V");
  e->CallVoidMethod(host, setup, 64, 48, 64, 0, JNI_FALSE);
  if (e->ExceptionCheck()) return;
  e->CallVoidMethod(host, updateArray, frame);
  if (e->ExceptionCheck()) return;
  jobject buffer = e->NewDirectByteBuffer(memory.data(), static_cast<jlong>(memory.size()));
  e->CallVoidMethod(host, updateBuffer, buffer, static_cast<jint>(memory.size()));
  e->DeleteLocalRef(buffer);
}

// The app's other calls on the provider.
void providerPass(JNIEnv* e, jobject provider, jobject) {
  const jmethodID ready = methodOf(e, provider, "isFaceTrackerReady", "()Z");
  const jmethodID still = methodOf(e, provider, "setStillImageCapture", "(Z)V");
  (void)e->CallBooleanMethod(provider, ready);
  if (e->ExceptionCheck()) return;
  e->CallVoidMethod(provider, still, JNI_FALSE);
}

std::shared_ptr<const nuvex::manifest::Manifest> faceTracking() {
  nuvex::manifest::Manifest::Flags flags;
  flags.faceTracking = true;
  return std::make_shared<const nuvex::manifest::Manifest>(flags);
}

TEST(PeerLifetime, ClosingAndReleasingWhileNativesRunNeverTouchesAFreedPeer) {
  effects_test::ModelFiles models;
  nvx::script::reset();
  JNIEnv* e = env();
  jstring paths[3];
  for (int i = 0; i < 3; ++i) paths[i] = e->NewStringUTF(models[static_cast<size_t>(i)].c_str());
  jbyteArray frame = e->NewByteArray(64 * 48);

  for (int round = 0; round < kRounds; ++round) {
    jobject host = newObject("com/halvard/effects/testing/CountingHost");
    ASSERT_EQ(pendingException(), "");
    nuvex::jni::findNative<EffectServiceHostAndroid>(host)->prepareServices(faceTracking());
    jobject provider = e->CallObjectMethod(
        host, methodOf(e, host, "faceTrackerDataProvider",
                       "()Lcom/halvard/optiframe/mediapipeline/dataproviders/facetracker/"
                       "interfaces/FaceTrackerDataProvider;"));
    ASSERT_EQ(pendingException(), "");
    ASSERT_NE(provider, nullptr);
    callVoid(provider, "init", "(III)V", 1000, 1000000, 1000000);
    callVoid(provider, "loadModels", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             paths[0], paths[1], paths[2]);
    ASSERT_EQ(pendingException(), "");

    NativeCaller camera(host, frame, &cameraPass);
    NativeCaller app(provider, nullptr, &providerPass);
    // Half the rounds release the provider behind the host's back first.
    if (round % 2 == 0) {
      callVoid(host, "close", "()V");
      callVoid(provider, "release", "()V");
    } else {
      callVoid(provider, "release", "()V");
      callVoid(host, "close", "()V");
    }
    EXPECT_EQ(pendingException(), "") << "round " << round;
    EXPECT_EQ(camera.finish(), kNpe) << "round " << round;
    EXPECT_EQ(app.finish(), kNpe) << "round " << round;
    e->DeleteLocalRef(provider);
    e->DeleteLocalRef(host);
    if (testing::Test::HasFailure()) break;
  }
  for (jstring p : paths) e->DeleteLocalRef(p);
  e->DeleteLocalRef(frame);
  nvx::script::reset();
}

}  // namespace
