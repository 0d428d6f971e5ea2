// For the JVM tests of the hosts and the face tracker provider: registering
// their natives with the embedded VM, and the exception a native raises on a
// missing peer.
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include "basic_effect_service_host.h"
#include "effect_service_host_android.h"
#include "face_tracker_data_provider_android.h"
#include "hybrid.h"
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

}  // namespace effects_test
