// Java exceptions as native exceptions and back; kit assertions.
#include "jnikit/exception.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "jnikit/utf.h"

namespace jnikit {
namespace {

const char kUnknownException[] = "jnikit: unknown native exception";

// A new throwable of class `path` with `message`, built through the
// (Ljava/lang/String;)V constructor and the kit's own transcoder; null when
// that fails (a Java exception is then pending).
jthrowable new_throwable(JNIEnv* env, const char* path, const std::string& message) {
  LocalRef<jclass> clazz(env, env->FindClass(path));
  if (!clazz) return nullptr;
  jmethodID constructor = env->GetMethodID(clazz.get(), "<init>", "(Ljava/lang/String;)V");
  if (!constructor) return nullptr;
  std::u16string text = utf8_to_utf16(message.data(), message.size());
  LocalRef<jstring> jmessage(env, env->NewString(reinterpret_cast<const jchar*>(text.data()),
                                                 static_cast<jsize>(text.size())));
  if (!jmessage) return nullptr;
  return static_cast<jthrowable>(env->NewObject(clazz.get(), constructor, jmessage.get()));
}

void throw_runtime_exception(JNIEnv* env, const char* message) noexcept {
  // A Java exception already pending (left by a failed JNI call) is the
  // better report; keep it.
  if (env->ExceptionCheck()) return;
  try {
    LocalRef<jthrowable> t(env, new_throwable(env, "java/lang/RuntimeException", message));
    if (t) env->Throw(t.get());
  } catch (...) {
    // Out of memory while building the message: whatever the VM raised
    // stays pending.
  }
}

}  // namespace

jni_exception::jni_exception(JNIEnv* env, jthrowable throwable)
    : throwable_(std::make_shared<GlobalRef<jthrowable>>(env, throwable)) {}

void jni_exception::set_as_pending(JNIEnv* env) const noexcept { env->Throw(throwable_->get()); }

const char* jni_exception::what() const noexcept { return "jnikit: Java exception"; }

void jniExceptionCheck(JNIEnv* env) {
  if (!env->ExceptionCheck()) return;
  LocalRef<jthrowable> t(env, env->ExceptionOccurred());
  env->ExceptionClear();
  throw jni_exception(env, t.get());
}

void jniThrowAssertion(JNIEnv* env, const char* file, int line, const char* check) {
  const char* slash = std::strrchr(file, '/');
  const char* base = slash ? slash + 1 : file;
  char message[512];
  std::snprintf(message, sizeof message, "jnikit (%s:%d): %s", base, line, check);
  // An exception left pending by the failed call would make every further
  // JNI call invalid; the assertion replaces it.
  env->ExceptionClear();
  LocalRef<jthrowable> error(env, new_throwable(env, "java/lang/Error", message));
  jniExceptionCheck(env);
  throw jni_exception(env, error.get());
}

void jniSetPendingFromCurrent(JNIEnv* env) noexcept {
  try {
    throw;
  } catch (const jni_exception& e) {
    e.set_as_pending(env);
  } catch (const std::exception& e) {
    throw_runtime_exception(env, e.what());
  } catch (...) {
    throw_runtime_exception(env, kUnknownException);
  }
}

}  // namespace jnikit
