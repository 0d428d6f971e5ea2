// EffectServiceHostAndroid: service reconciliation and the frame natives.
#include "effects/effect_service_host_android.h"

#include <iterator>
#include <string>
#include <utility>

#include "effects/face_tracker_data_provider_android.h"
#include "effects/hybrid.h"

namespace nuvex {
namespace services {
namespace android {

using dataprovider::android::FaceTrackerDataProviderAndroid;
using dataprovider::android::OpticalFlowDataProviderAndroid;

// Decides from an effect's manifest which services to create or destroy, and passes camera frames
// from Java to the data providers. The base class offers no service: its getters return null and
// its create and destroy operations do nothing, so a concrete host overrides just what it
// supports. prepareServices() and stopEffect() drive those virtual operations, while the frame
// natives reach the providers through the virtual getters. providerMutex ties the two sides
// together, guarding provider pointers while a frame is being delivered.
EffectServiceHostAndroid::EffectServiceHostAndroid() = default;
EffectServiceHostAndroid::~EffectServiceHostAndroid() { manifest.reset(); }

// Null means that the host lacks the service; the frame natives test for it and skip the provider.
FaceTrackerDataProviderAndroid* EffectServiceHostAndroid::getFaceTrackingProviderAndroid() {
  return nullptr;
}
OpticalFlowDataProviderAndroid* EffectServiceHostAndroid::getOpticalFlowDataProviderAndroid() {
  return nullptr;
}
TouchServiceAndroid* EffectServiceHostAndroid::getTouchServiceAndroid() { return nullptr; }
std::shared_ptr<VideoServiceAndroid> EffectServiceHostAndroid::getVideoServiceAndroid() {
  return {};
}

// Returns the provider together with the held providerMutex, so a host that changes its pointer
// under that mutex cannot do so until the result is dropped. A caller must let go of the result
// before locking the mutex itself.
EffectServiceHostAndroid::FaceProviderUse
EffectServiceHostAndroid::useFaceTrackingProviderAndroid() {
  FaceProviderUse faces;
  faces.hold = std::unique_lock<thread_safety::Mutex>(providerMutex);
  // This virtual call runs with providerMutex held, so an override must not lock it.
  // BasicEffectServiceHost's override only reads an atomic.
  faces.provider = getFaceTrackingProviderAndroid();
  return faces;
}

// Empty bodies let prepareServices() and stopEffect() call every operation without asking what the
// host supports.
void EffectServiceHostAndroid::createFaceTrackerDataProvider() {}
void EffectServiceHostAndroid::destroyFaceTrackerDataProvider() {}
void EffectServiceHostAndroid::createTouchService() {}
void EffectServiceHostAndroid::destroyTouchService() {}
void EffectServiceHostAndroid::createMotionDataProvider() {}
void EffectServiceHostAndroid::destroyMotionDataProvider() {}
void EffectServiceHostAndroid::createOpticalFlowProvider() {}
void EffectServiceHostAndroid::destroyOpticalFlowProvider() {}
void EffectServiceHostAndroid::createIdentityService() {}
void EffectServiceHostAndroid::destroyIdentityService() {}
void EffectServiceHostAndroid::createCaptureEventService() {}
void EffectServiceHostAndroid::createCameraShareService() {}
void EffectServiceHostAndroid::createLocaleService() {}
void EffectServiceHostAndroid::createLocationService() {}
void EffectServiceHostAndroid::destroyLocationService() {}
void EffectServiceHostAndroid::destroyHTTPClientService() {}
void EffectServiceHostAndroid::destroyAssetService() {}
void EffectServiceHostAndroid::createAudioService() {}
void EffectServiceHostAndroid::destroyAudioService() {}
void EffectServiceHostAndroid::createAudioBufferDataProvider() {}
void EffectServiceHostAndroid::destroyAudioBufferDataProvider() {}
void EffectServiceHostAndroid::createVideoService() {}
void EffectServiceHostAndroid::destroyVideoService() {}
void EffectServiceHostAndroid::createLiveStreamingService() {}
void EffectServiceHostAndroid::destroyLiveStreamingService() {}
void EffectServiceHostAndroid::createInstructionService() {}
void EffectServiceHostAndroid::destroyInstructionService() {}

// Brings the optional services in line with the new manifest, without comparing it with the old
// one. If the first manifest needs face tracking and touch and the next only touch, the second
// call destroys the face provider and calls createTouchService() again. Overrides must therefore
// accept a create when the service exists and a destroy when it does not. An exception from one
// operation skips those after it, with the new manifest already stored.
void EffectServiceHostAndroid::prepareServices(
    std::shared_ptr<const nuvex::manifest::Manifest> next) {
  // A null manifest leaves the services and the stored manifest as they were.
  if (!next) return;
  // next is empty after the move, so the reads below go through the member, which also keeps the
  // manifest alive.
  manifest = std::move(next);
  const nuvex::manifest::Manifest& m = *manifest;

  if (m.requiresFaceTracking())
    createFaceTrackerDataProvider();
  else
    destroyFaceTrackerDataProvider();
  if (m.requiresTouch())
    createTouchService();
  else
    destroyTouchService();
  if (m.requiresMotion())
    createMotionDataProvider();
  else
    destroyMotionDataProvider();
  if (m.requiresOpticalFlow())
    createOpticalFlowProvider();
  else
    destroyOpticalFlowProvider();
  if (m.requiresIdentity())
    createIdentityService();
  else
    destroyIdentityService();
  // One requirement drives two services: the audio service is handled first and its buffer
  // provider second, in both branches.
  if (m.requiresAudio()) {
    createAudioService();
    createAudioBufferDataProvider();
  } else {
    destroyAudioService();
    destroyAudioBufferDataProvider();
  }
  if (m.requiresVideo())
    createVideoService();
  else
    destroyVideoService();
  if (m.requiresLiveStreaming())
    createLiveStreamingService();
  else
    destroyLiveStreamingService();
  if (m.requiresLocation())
    createLocationService();
  else
    destroyLocationService();
  if (m.requiresInstructions())
    createInstructionService();
  else
    destroyInstructionService();

  // These three depend on no requirement and are requested on each call, so their overrides must
  // cope with repeats. stopEffect() has no counterpart for them.
  createCaptureEventService();
  createCameraShareService();
  createLocaleService();
}

// Asks for every destroy without consulting the manifest, so it also works before any
// prepareServices(). It includes the HTTP client and asset services, which prepareServices() never
// touches. The manifest stays stored, and an exception from one destroy skips the rest.
void EffectServiceHostAndroid::stopEffect() {
  destroyFaceTrackerDataProvider();
  destroyTouchService();
  destroyMotionDataProvider();
  destroyOpticalFlowProvider();
  destroyIdentityService();
  destroyHTTPClientService();
  destroyAssetService();
  destroyAudioService();
  destroyAudioBufferDataProvider();
  destroyVideoService();
  destroyLocationService();
  destroyLiveStreamingService();
  destroyInstructionService();
}

// --- natives of EffectServiceHost -------------------------------------------

struct EffectServiceHostNatives {
  // Gives the free native functions below access to the host's mutex. RETURN_CAPABILITY tells
  // Clang's thread safety analysis that the result is that same mutex, so locking it counts as
  // locking host->providerMutex.
  static thread_safety::Mutex& lockOf(EffectServiceHostAndroid* host)
      RETURN_CAPABILITY(host->providerMutex) {
    return host->providerMutex;
  }
};

namespace {

// Each frame native hands the frame to the face tracking provider, then to
// the optical-flow provider, each kept alive only for its own call.
void JNICALL nativeSetupImageSourceFacet(JNIEnv* env, jobject self, jint width, jint height,
                                         jint stride, jint degrees, jboolean flag) {
  jni::nativeEntry(env, [&] {
    auto host = jni::useNative<EffectServiceHostAndroid>(self);
    // jboolean is an 8-bit integer, so comparing with JNI_FALSE makes any non-zero value true.
    const bool orientationFlag = flag != JNI_FALSE;
    // The scope of faces matters: in the base version it holds providerMutex, and it ends with
    // this if statement, before the same mutex is locked below.
    if (auto faces = host->useFaceTrackingProviderAndroid(); faces.provider) {
      faces.provider->setupImageSourceFacet(width, height, stride, degrees, orientationFlag);
    }
    // Held across both the lookup and the call, because the getter returns a bare pointer that
    // keeps nothing alive.
    thread_safety::MutexLock lock(EffectServiceHostNatives::lockOf(host.get()));
    if (auto* flow = host->getOpticalFlowDataProviderAndroid()) {
      flow->setupImageSourceFacet(width, height, stride, degrees, orientationFlag);
    }
  });
}

void JNICALL nativeUpdateFrameArray(JNIEnv* env, jobject self, jbyteArray frame) {
  jni::nativeEntry(env, [&] {
    auto host = jni::useNative<EffectServiceHostAndroid>(self);
    if (auto faces = host->useFaceTrackingProviderAndroid(); faces.provider) {
      // If this throws, the exception leaves the lambda and the optical-flow provider does not get
      // this frame.
      faces.provider->updateFrame(frame);
    }
    thread_safety::MutexLock lock(EffectServiceHostNatives::lockOf(host.get()));
    if (auto* flow = host->getOpticalFlowDataProviderAndroid()) flow->updateFrame(frame);
  });
}

void JNICALL nativeUpdateFrameBuffer(JNIEnv* env, jobject self, jobject buffer, jint count) {
  jni::nativeEntry(env, [&] {
    auto host = jni::useNative<EffectServiceHostAndroid>(self);
    if (auto faces = host->useFaceTrackingProviderAndroid(); faces.provider) {
      // count goes to the face provider only; the optical-flow provider below receives the buffer
      // alone.
      faces.provider->updateFrame(buffer, count);
    }
    thread_safety::MutexLock lock(EffectServiceHostNatives::lockOf(host.get()));
    if (auto* flow = host->getOpticalFlowDataProviderAndroid()) flow->updateFrame(buffer);
  });
}

}  // namespace

void EffectServiceHostAndroid::registerNatives() {
  static const jclass cls = [] {
    static const char kDescriptor[] =
        "Lcom/halvard/optiframe/mediapipeline/arengineservices/interfaces/EffectServiceHost;";
    // Turns the descriptor into the name form that class lookup expects. sizeof counts the closing
    // zero, so 3 removes the leading L, the semicolon and that zero: "LFoo;" has size 6 and leaves
    // the 3 characters "Foo".
    std::string name(kDescriptor + 1, sizeof kDescriptor - 3);
    return qzjni::findClassStatic(name.c_str());
  }();
  // Two entries share the Java name nativeUpdateFrame and differ only in signature, so each
  // signature must match its C++ function's parameters.
  static const JNINativeMethod methods[] = {
      qzjni::nativeMethod("setupImageSourceFacet", "(IIIIZ)V", &nativeSetupImageSourceFacet),
      qzjni::nativeMethod("nativeUpdateFrame", "([B)V", &nativeUpdateFrameArray),
      qzjni::nativeMethod("nativeUpdateFrame", "(Ljava/nio/ByteBuffer;I)V",
                          &nativeUpdateFrameBuffer),
  };
  JNIEnv* env = qzjni::Environment::current();
  qzjni::throwCppExceptionIf(
      env->RegisterNatives(cls, methods, static_cast<jint>(std::size(methods))) != JNI_OK);
}

}  // namespace android
}  // namespace services
}  // namespace nuvex
