// A stand-in of the camera-effects engine for the Java demo and tests: the
// Java class com.halvard.nuvex.engine.EngineProbe drives a host the way the
// engine does (prepareServices, the provider getters, getLatestResult). Each
// call keeps the host in use, so a host closed meanwhile outlives the call.
#include <jni.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "effects/effect_service_host_android.h"
#include "effects/face_tracker_data_provider_android.h"
#include "effects/face_tracker_provider.h"
#include "effects/hybrid.h"
#include "nuvex/manifest/manifest.h"

using nuvex::services::android::EffectServiceHostAndroid;

// Each entry point in the probe wraps its body in nativeEntry, so a C++ exception thrown inside is
// handled there and does not unwind through the JVM's frames.
extern "C" JNIEXPORT void JNICALL Java_com_halvard_nuvex_engine_EngineProbe_prepareServices(
    JNIEnv* env, jclass, jobject host, jboolean faceTracking) {
  nuvex::jni::nativeEntry(env, [&] {
    nuvex::manifest::Manifest::Flags flags;
    flags.faceTracking = faceTracking != JNI_FALSE;
    // The object returned by useNative is a temporary that lives to the end of the full
    // expression, so the host is held for the whole prepareServices call.
    nuvex::jni::useNative<EffectServiceHostAndroid>(host)->prepareServices(
        std::make_shared<const nuvex::manifest::Manifest>(flags));
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_halvard_nuvex_engine_EngineProbe_setFieldOfView(
    JNIEnv* env, jclass, jobject host, jfloat radians) {
  nuvex::jni::nativeEntry(env, [&] {
    auto faces =
        nuvex::jni::useNative<EffectServiceHostAndroid>(host)->useFaceTrackingProviderAndroid();
    // With no face tracking provider the angle is dropped without an error.
    if (faces.provider) faces.provider->setFieldOfView(radians);
  });
}

// Null means there is no provider, no pending result, or a result that did not finish within
// waitMillis. An empty array means the frame was tracked and no face was found.
extern "C" JNIEXPORT jobjectArray JNICALL Java_com_halvard_nuvex_engine_EngineProbe_latestFaces(
    JNIEnv* env, jclass, jobject host, jint waitMillis) {
  return nuvex::jni::nativeEntry(env, [&]() -> jobjectArray {
    auto provider =
        nuvex::jni::useNative<EffectServiceHostAndroid>(host)->getFaceTrackerDataProvider();
    if (!provider) return nullptr;
    std::shared_ptr<nuvex::tracking::PendingFaces> pending = provider->getLatestResult();
    if (!pending) return nullptr;
    if (pending->future.wait_for(std::chrono::milliseconds(waitMillis)) !=
        std::future_status::ready) {
      return nullptr;
    }
    // The wait above returned ready, so get() does not block here. The local `pending` keeps the
    // result alive while the loop reads the faces.
    const std::vector<nuvex::tracking::FaceVO>& faces =
        pending->future.get();  // rethrows a tracking failure

    jclass stringClass = env->FindClass("java/lang/String");
    // FindClass returns null with a Java exception pending, and NewObjectArray must not be called
    // in that state.
    qzjni::throwCppExceptionIf(stringClass == nullptr);
    nuvex::jni::LocalRef classRef(env, stringClass);
    jobjectArray lines =
        env->NewObjectArray(static_cast<jsize>(faces.size()), stringClass, nullptr);
    qzjni::throwPendingJniExceptionAsCppException();
    for (size_t i = 0; i < faces.size(); ++i) {
      const nuvex::tracking::FaceVO& f = faces[i];
      // A longer text would be cut to 255 characters and still be terminated, because snprintf is
      // given the buffer size.
      char line[256];
      std::snprintf(
          line, sizeof line,
          "face %zu: centre (%.1f, %.1f) in the upright image, first landmark (%.1f, %.1f), "
          "brightness %.3f, %zu landmark and %zu mesh floats",
          i, static_cast<double>(f.transform[12]), static_cast<double>(f.transform[13]),
          static_cast<double>(f.landmarks[0]), static_cast<double>(f.landmarks[1]),
          static_cast<double>(f.brightness), sizeof f.landmarks / sizeof f.landmarks[0],
          sizeof f.meshVertices / sizeof f.meshVertices[0]);
      // The reference is scoped to the loop body, so local references do not pile up with the
      // number of faces. The array keeps its own reference to the string.
      nuvex::jni::LocalRef text(env, env->NewStringUTF(line));
      qzjni::throwPendingJniExceptionAsCppException();
      env->SetObjectArrayElement(lines, static_cast<jsize>(i), text.get());
    }
    return lines;
  });
}
