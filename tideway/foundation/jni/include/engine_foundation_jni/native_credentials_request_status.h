// Binding of the enum credentials_request_status (the outcome of a credentials request) to the Java enum
// com.corvel.engine.foundation.CredentialsRequestStatus, by ordinal.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/credentials_request_status.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

class NativeCredentialsRequestStatus final
    : public ::jnikit::JniEnumBinding<::engine_foundation_gen::credentials_request_status,
                                      NativeCredentialsRequestStatus> {
 private:
  NativeCredentialsRequestStatus()
      : JniEnumBinding("com/corvel/engine/foundation/CredentialsRequestStatus") {}
  friend ::jnikit::JniClass<NativeCredentialsRequestStatus>;
};

}  // namespace jnikit_generated
