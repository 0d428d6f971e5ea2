// The library entry of libglimmerhost: registers every native of the library.
#include <jni.h>

#include "effects/basic_effect_service_host.h"
#include "effects/effect_service_host_android.h"
#include "effects/face_tracker_data_provider_android.h"
#include "qzjni/qzjni.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  return qzjni::initialize(vm, [] {
    nuvex::services::android::BasicEffectServiceHost::registerNatives();
    nuvex::services::android::EffectServiceHostAndroid::registerNatives();
    nuvex::dataprovider::android::FaceTrackerDataProviderAndroid::registerNatives();
  });
}
