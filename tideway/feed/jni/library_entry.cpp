// The library's entry points: the Java runtime calls JNI_OnLoad when the app
// loads libtideway and JNI_OnUnload when it unloads it.
#include <jni.h>

#include "jnikit/env.h"

// Builds every class info the bindings registered during static
// initialisation, on the loading thread. A class or member the app lacks
// stops the build; its error stays pending for the app's load call, and the
// version is returned all the same.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  jnikit::jniInit(vm);
  return JNI_VERSION_1_6;
}

// Forgets the VM; class infos stay until the process exits.
extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
  jnikit::jniShutdown();
}
