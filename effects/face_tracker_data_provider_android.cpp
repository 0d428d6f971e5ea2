// FaceTrackerDataProviderAndroid: frame checks, the one copy into the
// pipeline, models, and the natives of FaceTrackerDataProviderImpl.
#include "effects/face_tracker_data_provider_android.h"

#include <iterator>
#include <string>
#include <utility>

#include "effects/face_tracker.h"
#include "effects/face_tracker_provider.h"
#include "effects/hybrid.h"
#include "effects/soft_error.h"

namespace nuvex {
namespace dataprovider {
namespace android {

using thread_safety::MutexLock;

// Gates camera frames on their way from Java memory to the tracking core. setupImageSourceFacet()
// sets the format that every frame size is checked against, and both updateFrame() forms end in
// offerFrame(), which checks and copies under one hold of frameMutex. Frames pass only after
// init() and loadModels(), and destroy() makes later ones drop. The face tracker is created on
// first need and shared by successive cores, so its models and most settings outlast an init().
// The natives at the end forward Java calls to these methods.
FaceTrackerDataProviderAndroid::FaceTrackerDataProviderAndroid() = default;

// The tracker keeps a raw pointer to the logger member, so the references held here are let go
// while the logger still exists.
FaceTrackerDataProviderAndroid::~FaceTrackerDataProviderAndroid() {
  provider.reset();
  faceTracker.reset();
}

// The lock makes simultaneous first callers share one tracker. Settings made before init()
// therefore reach the same tracker that the core later uses.
std::shared_ptr<tracking::FaceTracker> FaceTrackerDataProviderAndroid::getFaceTracker() {
  MutexLock lock(trackerMutex);
  if (!faceTracker) faceTracker = std::make_shared<tracking::FaceTracker>(&logger);
  return faceTracker;
}

// The core is built before providerMutex is taken, so frames wait only for the pointer swap. Each
// new core starts with a limit of one face, whatever setMaxFaces() gave the previous one.
void FaceTrackerDataProviderAndroid::init(int resultFreshness, int resultWaitTimeout,
                                          int maxFrameAge) {
  auto core = std::make_shared<tracking::FaceTrackerProvider>(
      &logger, getFaceTracker(), static_cast<int64_t>(resultFreshness),
      static_cast<int64_t>(resultWaitTimeout), static_cast<int64_t>(maxFrameAge), 1);
  std::shared_ptr<tracking::FaceTrackerProvider> previous;
  {
    MutexLock lock(providerMutex);
    previous = std::exchange(provider, std::move(core));
  }
  // Set once the core is in place. destroy() leaves it set, so after that it is the null test in
  // writeImageLocked() that drops frames.
  initialised = true;
  // `previous` goes here, outside the lock; its worker stops with its last owner.
}

// A frame that has already copied the pointer keeps the core alive until its copy is done. Calling
// this again finds an empty pointer and does nothing.
void FaceTrackerDataProviderAndroid::destroy() {
  std::shared_ptr<tracking::FaceTrackerProvider> previous;
  {
    MutexLock lock(providerMutex);
    previous = std::move(provider);
  }
  // `previous` goes here, outside the lock: stopping its worker may take a frame's time.
}

// Without a core the number is lost, not remembered, so this has to follow init().
void FaceTrackerDataProviderAndroid::setMaxFaces(int n) {
  if (auto core = getFaceTrackerProvider()) core->setMaxFaces(n);
}

// Kept apart from the image format: setupImageSourceFacet() does not touch it, and it travels with
// each frame taken afterwards.
void FaceTrackerDataProviderAndroid::setFieldOfView(float radians) {
  MutexLock lock(frameMutex);
  imageDescription.fieldOfView = radians;
}

void FaceTrackerDataProviderAndroid::setStillImageCapture(bool on) {
  getFaceTracker()->setStillImageCapture(on);
}

void FaceTrackerDataProviderAndroid::disableRandomSampling() {
  getFaceTracker()->setRandomSampling(false);
}

void FaceTrackerDataProviderAndroid::setupImageSourceFacet(int width, int height, int stride,
                                                           int degrees, bool orientationFlag) {
  MutexLock lock(frameMutex);
  imageDescription.width = width;
  imageDescription.height = height;
  imageDescription.stride = stride;
  imageDescription.rotation = degrees;
  imageDescription.orientationFlag = orientationFlag;
  // The last row may end without its padding. With width 640, height 480 and stride 704 the
  // minimum is 640 + 704 * 479 = 337856 bytes, 64 less than the full 337920. The casts come before
  // the multiplication so that it cannot overflow int.
  minimumImageSize = static_cast<int64_t>(width) +
                     static_cast<int64_t>(stride) * (static_cast<int64_t>(height) - 1);
  imageDataWritten = false;
  // Gives the new format its own single report of a bad size.
  badSizeReported = false;
}

void FaceTrackerDataProviderAndroid::loadModels(const std::string& first, const std::string& second,
                                                const std::string& third) {
  // Held for the whole load, so a second caller waits and then finds the models loaded. The flag
  // is set last; a throw leaves it clear and the call can be repeated.
  MutexLock lock(modelsMutex);
  if (modelsLoaded) return;
  getFaceTracker()->loadModels(first, second, third);
  modelsLoaded = true;
}

// Only clears the flags that let frames in; the tracker itself is not told, and the next
// loadModels() loads again.
void FaceTrackerDataProviderAndroid::releaseModels() {
  MutexLock lock(modelsMutex);
  modelsLoaded = false;
  imageDataWritten = false;
}

bool FaceTrackerDataProviderAndroid::isFaceTrackerReady() { return modelsLoaded; }

bool FaceTrackerDataProviderAndroid::hasImageData() { return imageDataWritten; }

std::shared_ptr<tracking::FaceTrackerProvider>
FaceTrackerDataProviderAndroid::getFaceTrackerProvider() {
  MutexLock lock(providerMutex);
  return provider;
}

bool FaceTrackerDataProviderAndroid::sizeAcceptedLocked(int64_t size) {
  const fx::ImageDescription& d = imageDescription;
  const int64_t full = static_cast<int64_t>(d.stride) * static_cast<int64_t>(d.height);
  // Only a format whose rows hold the image width describes a Y plane at
  // all; for any other every frame is a bad size.
  const bool soundFormat = d.width > 0 && d.height > 0 && d.stride >= d.width;
  // Three sizes pass: the full Y plane, the plane without its last padding, and a full plane with
  // half as much again for chroma. For stride 704 and height 480 these are 337920, 337856 and
  // 506880 bytes.
  if (soundFormat && size >= 0 && minimumImageSize <= size &&
      (size == full || size == minimumImageSize || size == full + full / 2)) {
    return true;
  }
  // One report per format; otherwise a wrong format would raise one for every camera frame.
  if (!badSizeReported) {
    badSizeReported = true;
    const std::string message =
        "Bad size of image data. Expected: Y plane or YUV planes. Received " +
        std::to_string(size) + ", expected " + std::to_string(full) + " (for Y plane)";
    NUVEX_SOFT_ASSERT_FAILED_MSG(message.c_str());
  }
  return false;
}

// The answer can be out of date once the lock is released, as the format may change. offerFrame()
// therefore repeats the check under the hold that covers its copy.
bool FaceTrackerDataProviderAndroid::canWriteImage(int64_t size) {
  if (!initialised || !isFaceTrackerReady()) return false;
  MutexLock lock(frameMutex);
  return sizeAcceptedLocked(size);
}

bool FaceTrackerDataProviderAndroid::writeImageLocked(const uint8_t* bytes) {
  std::shared_ptr<tracking::FaceTrackerProvider> core = getFaceTrackerProvider();
  if (!core) return false;  // destroyed: the frame is dropped
  // Ends at the minimum size, so chroma and the last row's padding are left out. The size check
  // must have passed under the same hold of frameMutex, or this range could run past the frame.
  core->enqueueFrame(imageDescription, bytes, bytes + minimumImageSize);
  imageDataWritten = true;
  return true;
}

bool FaceTrackerDataProviderAndroid::offerFrame(const uint8_t* bytes, int64_t size) {
  // Tested before the size, so frames that arrive too early are dropped without a bad size report.
  if (!initialised || !isFaceTrackerReady()) return false;
  MutexLock lock(frameMutex);
  if (!sizeAcceptedLocked(size)) return false;
  return writeImageLocked(bytes);
}

void FaceTrackerDataProviderAndroid::updateFrame(jbyteArray frame) {
  JNIEnv* env = qzjni::Environment::current();
  if (!frame) jni::throwNullPointer();
  const jsize length = env->GetArrayLength(frame);
  // Released without copy-back on every path.
  struct Elements {
    JNIEnv* env;
    jbyteArray array;
    jbyte* bytes;
    ~Elements() {
      if (bytes) env->ReleaseByteArrayElements(array, bytes, JNI_ABORT);
    }
  } elements{env, frame, env->GetByteArrayElements(frame, nullptr)};
  // With no elements there is nothing to release, which the destructor above allows for; the
  // pending Java exception is raised as a C++ one.
  if (!elements.bytes) {
    qzjni::throwPendingJniExceptionAsCppException();
    return;
  }
  offerFrame(reinterpret_cast<const uint8_t*>(elements.bytes), length);
}

void FaceTrackerDataProviderAndroid::updateFrame(jobject buffer, int count) {
  uint8_t* bytes = qzjni::JByteBuffer::getDirectBytes(buffer);
  // Compares as jlong, so a large capacity is not cut down to int. A negative count gets past this
  // test and is refused by the size check in offerFrame().
  if (static_cast<jlong>(count) > qzjni::JByteBuffer::getDirectCapacity(buffer)) {
    qzjni::throwNewJavaException("java/lang/IllegalArgumentException",
                                 "frame byte count exceeds the buffer capacity");
  }
  offerFrame(bytes, count);
}

// --- natives of FaceTrackerDataProviderImpl ----------------------------------

namespace {

using Provider = FaceTrackerDataProviderAndroid;

jobject JNICALL nativeInitHybrid(JNIEnv* env, jobject) {
  return jni::nativeEntry(env, [] { return jni::attachNative(std::make_unique<Provider>()); });
}

void JNICALL nativeInit(JNIEnv* env, jobject self, jint a, jint b, jint c) {
  jni::nativeEntry(env, [&] { jni::useNative<Provider>(self)->init(a, b, c); });
}

void JNICALL nativeDestroy(JNIEnv* env, jobject self) {
  jni::nativeEntry(env, [&] { jni::useNative<Provider>(self)->destroy(); });
}

void JNICALL nativeLoadModels(JNIEnv* env, jobject self, jstring a, jstring b, jstring c) {
  jni::nativeEntry(env, [&] {
    // Held in a local for the whole load, and the strings are copied first so that loading works
    // on plain C++ strings.
    auto provider = jni::useNative<Provider>(self);
    std::string first = qzjni::JString::toStdString(a);
    std::string second = qzjni::JString::toStdString(b);
    std::string third = qzjni::JString::toStdString(c);
    provider->loadModels(first, second, third);
  });
}

void JNICALL nativeReleaseModels(JNIEnv* env, jobject self) {
  jni::nativeEntry(env, [&] { jni::useNative<Provider>(self)->releaseModels(); });
}

jboolean JNICALL nativeIsFaceTrackerReady(JNIEnv* env, jobject self) {
  // JNI_TRUE and JNI_FALSE are plain integer constants, so the lambda has to name jboolean as its
  // result.
  return jni::nativeEntry(env, [&]() -> jboolean {
    return jni::useNative<Provider>(self)->isFaceTrackerReady() ? JNI_TRUE : JNI_FALSE;
  });
}

void JNICALL nativeSetStillImageCapture(JNIEnv* env, jobject self, jboolean on) {
  jni::nativeEntry(env,
                   [&] { jni::useNative<Provider>(self)->setStillImageCapture(on != JNI_FALSE); });
}

}  // namespace

void FaceTrackerDataProviderAndroid::registerNatives() {
  // Looked up once; if the lookup throws, the static stays uninitialised and a later call tries
  // again.
  static const jclass cls = qzjni::findClassStatic(
      "com/halvard/optiframe/mediapipeline/dataproviders/facetracker/implementation/"
      "FaceTrackerDataProviderImpl");
  // Names and signatures must match the Java declarations, or RegisterNatives fails and the call
  // below throws. Frames have no entry here because the natives of EffectServiceHost push them.
  static const JNINativeMethod methods[] = {
      qzjni::nativeMethod("initHybrid", "()Lcom/halvard/jni/HybridData;", &nativeInitHybrid),
      qzjni::nativeMethod("init", "(III)V", &nativeInit),
      qzjni::nativeMethod("destroy", "()V", &nativeDestroy),
      qzjni::nativeMethod("loadModels", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                          &nativeLoadModels),
      qzjni::nativeMethod("releaseModels", "()V", &nativeReleaseModels),
      qzjni::nativeMethod("isFaceTrackerReady", "()Z", &nativeIsFaceTrackerReady),
      qzjni::nativeMethod("setStillImageCapture", "(Z)V", &nativeSetStillImageCapture),
  };
  JNIEnv* env = qzjni::Environment::current();
  qzjni::throwCppExceptionIf(
      env->RegisterNatives(cls, methods, static_cast<jint>(std::size(methods))) != JNI_OK);
}

}  // namespace android
}  // namespace dataprovider
}  // namespace nuvex
