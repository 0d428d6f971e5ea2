// The exported natives of AsyncTask$CppProxy.
#include "engine_foundation_jni/native_async_task.h"

#include "jnikit/exception.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

JNIKIT_REGISTER_CLASS(NativeAsyncTask);

}  // namespace jnikit_generated

using namespace jnikit_generated;

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_AsyncTask_00024CppProxy_native_1execute(JNIEnv* jni_env,
                                                                          jobject /*thiz*/,
                                                                          jlong native_ref) {
  try {
    auto& ref = NativeAsyncTask::from_ref(jni_env, native_ref);
    ref.execute();
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(jni_env, )
}

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_AsyncTask_00024CppProxy_nativeDestroy(JNIEnv* jni_env,
                                                                        jobject thiz,
                                                                        jlong native_ref) {
  NativeAsyncTask::destroy(jni_env, thiz, native_ref);
}
