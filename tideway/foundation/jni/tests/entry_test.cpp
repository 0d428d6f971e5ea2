// JNI_OnLoad against a Java side that lacks a class the bindings resolve.
#include <gtest/gtest.h>
#include <jvmtest.h>

#include "jnikit/class_registry.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*);

namespace {

TEST(LibraryEntry, FailedLoadStillReturnsTheVersionWithTheLookupErrorPending) {
  JNIEnv* env = jvmtest::env();
  EXPECT_EQ(JNI_OnLoad(jvmtest::vm(), nullptr), 0x00010006);
  ASSERT_TRUE(env->ExceptionCheck());
  EXPECT_EQ(jvmtest::take_exception(env),
            "java.lang.NoClassDefFoundError: com/corvel/engine/foundation/Error");
  // The initialisers after the failing one were not run.
  const auto stats = jnikit::jniClassRegistryStats();
  EXPECT_LT(stats.built, stats.registered);
}

}  // namespace
