// Scoped JNI local frames.
#include "jnikit/local_frame.h"

#include "jnikit/exception.h"

namespace jnikit {

JniLocalScope::JniLocalScope(JNIEnv* env, jint capacity) : env_(env) {
  const bool pushed = env->PushLocalFrame(capacity) == 0;
  // Throwing here keeps the destructor from running, so a frame that was not pushed is not popped.
  JNIKIT_ASSERT(env, pushed);
}

JniLocalScope::~JniLocalScope() { env_->PopLocalFrame(nullptr); }

}  // namespace jnikit
