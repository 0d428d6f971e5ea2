// Loading libglimmerhost: its entry registers every native of the library,
// in order, and a load without the app's classes fails. Each case runs in a
// JVM of its own (see the test list).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "jvm_support.h"
#include "jvmtest.h"

namespace {

using effects_test::callVoid;
using effects_test::newObject;
using effects_test::pendingException;

std::string libraryPath() { return jvmtest::getenv_or_empty("LIB_glimmerhost"); }

// Loads the library through a Java class, as the app does.
std::string loadLibrary() {
  JNIEnv* env = jvmtest::env();
  jclass loader = effects_test::findClass("com/halvard/effects/testing/Loader");
  jstring path = env->NewStringUTF(libraryPath().c_str());
  env->CallStaticVoidMethod(loader, env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;)V"),
                            path);
  std::string exception = pendingException();
  env->DeleteLocalRef(path);
  env->DeleteLocalRef(loader);
  return exception;
}

TEST(LibraryEntry, LoadsAsTheAppDoesAndRegistersEveryNative) {
  ASSERT_EQ(loadLibrary(), "");
  JNIEnv* env = jvmtest::env();
  jobject host = newObject(
      "com/halvard/optiframe/mediapipeline/arengineservices/basiceffectservicehost/"
      "BasicEffectServiceHost");
  ASSERT_EQ(pendingException(), "");
  jobject provider = newObject(
      "com/halvard/optiframe/mediapipeline/dataproviders/facetracker/implementation/"
      "FaceTrackerDataProviderImpl");
  ASSERT_EQ(pendingException(), "");
  EXPECT_EQ(effects_test::callBoolean(provider, "isFaceTrackerReady"), JNI_FALSE);
  callVoid(host, "setupImageSourceFacet", "(IIIIZ)V", 640, 480, 640, 0, JNI_FALSE);
  jbyteArray frame = env->NewByteArray(640 * 480);
  callVoid(host, "nativeUpdateFrame", "([B)V", frame);
  callVoid(host, "stopEffect", "()V");
  EXPECT_EQ(pendingException(), "");
  callVoid(host, "close", "()V");
  callVoid(provider, "release", "()V");
  for (jobject o : {host, provider, static_cast<jobject>(frame)}) env->DeleteLocalRef(o);
}

TEST(LibraryEntry, FailsToLoadWithoutTheAppClasses) {
  // The VM unloads a library whose entry failed and then logs its name from
  // the freed link map; keeping the library mapped spares that read.
  ASSERT_NE(dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_NODELETE), nullptr) << dlerror();
  const std::string exception = loadLibrary();
  EXPECT_EQ(exception.rfind("java.lang.UnsatisfiedLinkError", 0), 0u) << exception;
}

// --- registration order, seen through the environment's function table -----

struct Registration {
  std::string className;
  std::vector<std::string> methods;
};
std::vector<Registration> g_registrations;
const JNINativeInterface_* g_realFunctions = nullptr;

std::string classNameOf(JNIEnv* env, jclass cls) {
  jclass classClass = env->FindClass("java/lang/Class");
  jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
  auto name = static_cast<jstring>(env->CallObjectMethod(cls, getName));
  std::string out = "?";
  if (!env->ExceptionCheck() && name) {
    const char* chars = env->GetStringUTFChars(name, nullptr);
    out = chars;
    env->ReleaseStringUTFChars(name, chars);
    env->DeleteLocalRef(name);
  }
  env->DeleteLocalRef(classClass);
  return out;
}

jint JNICALL recordRegistration(JNIEnv* env, jclass cls, const JNINativeMethod* methods,
                                jint count) {
  Registration r{classNameOf(env, cls), {}};
  // The VM registers natives of its own while it loads classes.
  if (r.className.rfind("com.halvard.", 0) != 0)
    return g_realFunctions->RegisterNatives(env, cls, methods, count);
  for (jint i = 0; i < count; ++i)
    r.methods.push_back(std::string(methods[i].name) + methods[i].signature);
  g_registrations.push_back(r);
  return g_realFunctions->RegisterNatives(env, cls, methods, count);
}

TEST(LibraryEntry, RegistersTheHostThenTheBaseThenTheProvider) {
  void* library = dlopen(libraryPath().c_str(), RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  auto onLoad = reinterpret_cast<jint (*)(JavaVM*, void*)>(dlsym(library, "JNI_OnLoad"));
  ASSERT_NE(onLoad, nullptr);

  JNIEnv* env = jvmtest::env();
  g_realFunctions = env->functions;
  static JNINativeInterface_ recording;
  recording = *g_realFunctions;
  recording.RegisterNatives = &recordRegistration;
  env->functions = &recording;
  const jint version = onLoad(jvmtest::vm(), nullptr);
  env->functions = g_realFunctions;
  EXPECT_EQ(version, JNI_VERSION_1_6);

  const std::string app = "com.halvard.optiframe.mediapipeline.";
  ASSERT_EQ(g_registrations.size(), 4u);
  EXPECT_EQ(g_registrations[0].className, "com.halvard.jni.HybridData$Destructor");
  EXPECT_EQ(g_registrations[1].className,
            app + "arengineservices.basiceffectservicehost.BasicEffectServiceHost");
  EXPECT_EQ(
      g_registrations[1].methods,
      (std::vector<std::string>{"initHybrid()Lcom/halvard/jni/HybridData;", "stopEffect()V"}));
  EXPECT_EQ(g_registrations[2].className, app + "arengineservices.interfaces.EffectServiceHost");
  EXPECT_EQ(g_registrations[2].methods,
            (std::vector<std::string>{"setupImageSourceFacet(IIIIZ)V", "nativeUpdateFrame([B)V",
                                      "nativeUpdateFrame(Ljava/nio/ByteBuffer;I)V"}));
  EXPECT_EQ(g_registrations[3].className,
            app + "dataproviders.facetracker.implementation.FaceTrackerDataProviderImpl");
  EXPECT_EQ(g_registrations[3].methods,
            (std::vector<std::string>{
                "initHybrid()Lcom/halvard/jni/HybridData;", "init(III)V", "destroy()V",
                "loadModels(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                "releaseModels()V", "isFaceTrackerReady()Z", "setStillImageCapture(Z)V"}));
}

}  // namespace
