// Binding of the enum http_engine_code (the outcome of an HTTP request) to the Java enum
// com.corvel.engine.foundation.HttpEngineCode, by ordinal.
#pragma once

#include <jni.h>

#include "engine_foundation_gen/http_engine_code.h"
#include "jnikit/marshal.h"

namespace jnikit_generated {

class NativeHttpEngineCode final
    : public ::jnikit::JniEnumBinding<::engine_foundation_gen::http_engine_code,
                                      NativeHttpEngineCode> {
 private:
  NativeHttpEngineCode() : JniEnumBinding("com/corvel/engine/foundation/HttpEngineCode") {}
  friend ::jnikit::JniClass<NativeHttpEngineCode>;
};

}  // namespace jnikit_generated
