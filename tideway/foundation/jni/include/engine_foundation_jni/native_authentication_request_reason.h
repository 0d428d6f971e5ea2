// Binding of the enum authentication_request_reason (why the app is asked to authenticate) to the Java enum
// com.corvel.engine.foundation.AuthenticationRequestReason, by ordinal.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/authentication_request_reason.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

class NativeAuthenticationRequestReason final
    : public ::jnikit::JniEnumBinding<::engine_foundation_gen::authentication_request_reason,
                                      NativeAuthenticationRequestReason> {
 private:
  NativeAuthenticationRequestReason()
      : JniEnumBinding("com/corvel/engine/foundation/AuthenticationRequestReason") {}
  friend ::jnikit::JniClass<NativeAuthenticationRequestReason>;
};

}  // namespace jnikit_generated
