// The kit in a JVM with a small heap, where the VM fails to make an object
// that the kit asked for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jvmtest.h>

#include <string>

#include "jnikit/env.h"
#include "jnikit/marshal.h"
#include "jnikit/testing.h"

namespace {

class KitEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    jnikit::jniInit(jvmtest::vm());
    ASSERT_FALSE(jvmtest::env()->ExceptionCheck());
  }
};
const auto* const kKitEnvironment = testing::AddGlobalTestEnvironment(new KitEnvironment);

TEST(StringMarshalling, StringTheVmCannotMakeIsAKitAssertion) {
  JNIEnv* env = jvmtest::env();
  // Twice the heap in UTF-16: the VM's NewString fails.
  const std::string text(16 * 1024 * 1024, 'x');
  auto e = jnikit_testing::expect_jni_exception([&] { jnikit::String::to_java(env, text); });
  EXPECT_EQ(jnikit_testing::class_name(env, e.java_exception()), "java.lang.Error");
  EXPECT_THAT(jnikit_testing::message_of(env, e.java_exception()),
              testing::MatchesRegex("jnikit \\(marshal\\.cpp:[0-9]+\\): jstr"));
  EXPECT_FALSE(env->ExceptionCheck());
  // The heap is usable again.
  EXPECT_EQ(jnikit::String::to_native(env, jnikit::String::to_java(env, "after").get()), "after");
}

}  // namespace
