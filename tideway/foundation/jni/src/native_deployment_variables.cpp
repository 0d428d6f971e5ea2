// The exported natives of DeploymentVariables$CppProxy.
#include "engine_foundation_jni/native_deployment_variables.h"

#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeDeploymentVariables);

}  // namespace jnikit_generated

using namespace jnikit_generated;

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_DeploymentVariables_00024CppProxy_nativeDestroy(
    JNIEnv* jni_env, jobject thiz, jlong native_ref) {
  NativeDeploymentVariables::destroy(jni_env, thiz, native_ref);
}

// The deployment flag's static natives: no conversion beyond jboolean and
// nothing to translate, since neither operation can fail.
extern "C" JNIEXPORT jboolean JNICALL
Java_com_corvel_engine_foundation_DeploymentVariables_getIsProduction(JNIEnv* jni_env,
                                                                      jclass /*clazz*/) {
  return ::jnikit::Bool::to_java(jni_env,
                                 ::engine_foundation_gen::DeploymentVariables::get_is_production());
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_DeploymentVariables_setIsProduction(JNIEnv* jni_env,
                                                                      jclass /*clazz*/,
                                                                      jboolean j_is_production) {
  ::engine_foundation_gen::DeploymentVariables::set_is_production(
      ::jnikit::Bool::to_native(jni_env, j_is_production));
}
