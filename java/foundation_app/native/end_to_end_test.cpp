// Runs FoundationEndToEnd inside the test's JVM and reports each failed check.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>

#include "jvmtest.h"

namespace {

// Calls the static Java method run() and turns each string in the array it returns into one
// non-fatal failure, so a single run can report several and an empty array passes. A class or
// method that is not found, a thrown exception or a null array ends the test at once.
TEST(FoundationEndToEnd, LoopsAndWebConnectorOverTheAppsServices) {
  JNIEnv* env = jvmtest::env();
  jclass checks = env->FindClass("com/corvel/app/foundation/tests/FoundationEndToEnd");
  ASSERT_NE(checks, nullptr) << jvmtest::take_exception(env);
  jmethodID run = env->GetStaticMethodID(checks, "run", "()[Ljava/lang/String;");
  ASSERT_NE(run, nullptr) << jvmtest::take_exception(env);
  auto failures = static_cast<jobjectArray>(env->CallStaticObjectMethod(checks, run));
  const std::string thrown = jvmtest::take_exception(env);
  // A pending exception has to be taken before GetArrayLength, as few JNI calls are allowed while
  // one is pending.
  ASSERT_EQ(thrown, "");
  ASSERT_NE(failures, nullptr);
  const jsize count = env->GetArrayLength(failures);
  for (jsize i = 0; i < count; ++i) {
    auto text = static_cast<jstring>(env->GetObjectArrayElement(failures, i));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    ADD_FAILURE() << chars;
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
  }
  env->DeleteLocalRef(failures);
  env->DeleteLocalRef(checks);
}

}  // namespace
