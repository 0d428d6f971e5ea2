// Natives of the process-exit program: keep JavaProxies of the app's
// services in static storage and hand native tasks to Java, so that both
// are still alive when the process exits.
#include <jni.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine_foundation_jni/native_async_task.h"
#include "engine_foundation_jni/native_service_provider.h"
#include "jnikit/exception.h"

namespace {

class ProbeTask : public engine_foundation_gen::AsyncTask {
 public:
  void execute() override { ++runs_; }

 private:
  std::atomic<int> runs_{0};
};

std::mutex g_mutex;
std::vector<std::shared_ptr<void>> g_held;

}  // namespace

extern "C" JNIEXPORT void JNICALL
Java_com_corvel_engine_foundation_testing_ExitWithLiveProxies_holdServices(JNIEnv* env, jclass,
                                                                           jobject services) {
  try {
    auto provider = jnikit_generated::NativeServiceProvider::to_native(env, services);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_held.push_back(provider);
    g_held.push_back(provider->get_logger());
    g_held.push_back(provider->get_http());
    g_held.push_back(provider->get_ui_thread_handler());
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(env, )
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_corvel_engine_foundation_testing_ExitWithLiveProxies_makeTask(JNIEnv* env, jclass) {
  try {
    return jnikit_generated::NativeAsyncTask::to_java(env, std::make_shared<ProbeTask>()).release();
  }
  JNIKIT_TRANSLATE_EXCEPTIONS_RETURN(env, nullptr)
}
