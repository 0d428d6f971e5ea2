// Binding of the natively implemented interface DeploymentVariables: Java holds the
// native object as a DeploymentVariables$CppProxy whose nativeRef is the native handle.
//
// The exported natives run on the Java caller's thread; the native object
// is responsible for its own thread safety.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/deployment_variables.h"
#include "jnikit/interface.h"

namespace jnikit_generated {

class NativeDeploymentVariables final
    : public ::jnikit::JniCppInterface<::engine_foundation_gen::DeploymentVariables,
                                       NativeDeploymentVariables> {
 private:
  NativeDeploymentVariables()
      : JniCppInterface("com/corvel/engine/foundation/DeploymentVariables$CppProxy") {}
  friend ::jnikit::JniClass<NativeDeploymentVariables>;
};

}  // namespace jnikit_generated
