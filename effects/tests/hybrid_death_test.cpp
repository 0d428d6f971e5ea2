// The fatal assertions of the hybrid binding end the process. Each death
// test re-runs this binary, whose main makes the child's own JVM.
#include <gtest/gtest.h>
#include <jni.h>

#include "effects/effect_service_host_android.h"
#include "effects/hybrid.h"
#include "jvm_support.h"
#include "jvmtest.h"

namespace {

// Checks that two misuses of the hybrid binding end the process with a message the parent can
// match: putting a second peer on one HybridData, and looking a peer up as a C++ type it does not
// have. OtherPeer is unrelated to the effect host, so it serves as the stray object in both.
struct OtherPeer : qzjni::HybridBase {};

class HybridDeathTest : public testing::Test {
 protected:
  void SetUp() override {
    // A plain fork would copy only the calling thread, and a JVM cannot work without its others.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    ASSERT_EQ(qzjni::initialize(jvmtest::vm(), [] {}), JNI_VERSION_1_6);
  }
};

TEST_F(HybridDeathTest, ASecondPeerOnOneHybridDataEndsTheProcess) {
  EXPECT_DEATH(
      {
        jobject hybridData = qzjni::HybridData::create();
        nuvex::jni::setNativePeer(hybridData, std::make_unique<OtherPeer>());
        nuvex::jni::setNativePeer(hybridData, std::make_unique<OtherPeer>());
      },
      "set C\\+\\+ native pointer twice");
}

TEST_F(HybridDeathTest, APeerOfAnotherTypeEndsTheProcess) {
  EXPECT_DEATH(
      {
        jobject host = effects_test::newObject("com/halvard/effects/testing/PlainHost");
        jobject hybridData = nuvex::jni::attachNative(std::make_unique<OtherPeer>());
        effects_test::callVoid(host, "setHybridData", "(Lcom/halvard/jni/HybridData;)V",
                               hybridData);
        nuvex::jni::findNative<nuvex::services::android::EffectServiceHostAndroid>(host);
      },
      "Incorrect C\\+\\+ type in hybrid field");
}

}  // namespace
