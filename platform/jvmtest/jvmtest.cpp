// main() of the JVM test binaries: creates the JVM, then runs GoogleTest.
#include "jvmtest.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace jvmtest {
namespace {

JavaVM* g_vm = nullptr;

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

JavaVM* create_vm() {
  std::string lib = getenv_or_empty("JVMTEST_LIBJVM");
  if (lib.empty()) lib = JVMTEST_LIBJVM;
  void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    std::fprintf(stderr, "jvmtest: cannot open %s: %s\n", lib.c_str(), dlerror());
    return nullptr;
  }
  auto create = reinterpret_cast<CreateJavaVM>(dlsym(handle, "JNI_CreateJavaVM"));
  if (!create) {
    std::fprintf(stderr, "jvmtest: no JNI_CreateJavaVM in %s\n", lib.c_str());
    return nullptr;
  }

  std::vector<std::string> opts = {
      "-Xcheck:jni", "-Djava.class.path=" + getenv_or_empty("JVMTEST_CLASSPATH"),
      "-Djava.library.path=" + getenv_or_empty("JVMTEST_LIBRARY_PATH")};
  std::istringstream extra(getenv_or_empty("JVMTEST_OPTIONS"));
  for (std::string o; extra >> o;) opts.push_back(o);

  std::vector<JavaVMOption> options(opts.size());
  for (size_t i = 0; i < opts.size(); ++i) {
    options[i].optionString = const_cast<char*>(opts[i].c_str());
    options[i].extraInfo = nullptr;
  }
  JavaVMInitArgs args;
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  args.ignoreUnrecognized = JNI_FALSE;

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    std::fprintf(stderr, "jvmtest: JNI_CreateJavaVM failed\n");
    return nullptr;
  }
  return vm;
}

}  // namespace

JavaVM* vm() { return g_vm; }

JNIEnv* env() {
  JNIEnv* e = nullptr;
  if (g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK) return e;
  if (g_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&e), nullptr) != JNI_OK)
    return nullptr;
  return e;
}

std::string getenv_or_empty(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string take_exception(JNIEnv* env) {
  jthrowable t = env->ExceptionOccurred();
  if (!t) return "";
  env->ExceptionClear();
  std::string out = "(exception without text)";
  // Every call below may itself throw; each is checked before the next.
  jclass object = env->FindClass("java/lang/Object");
  jmethodID to_string = nullptr;
  if (!env->ExceptionCheck())
    to_string = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
  jstring text = nullptr;
  if (!env->ExceptionCheck() && to_string)
    text = static_cast<jstring>(env->CallObjectMethod(t, to_string));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    text = nullptr;
  }
  if (text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars) {
      out = chars;
      env->ReleaseStringUTFChars(text, chars);
    } else {
      env->ExceptionClear();
    }
    env->DeleteLocalRef(text);
  }
  if (object) env->DeleteLocalRef(object);
  env->DeleteLocalRef(t);
  return out;
}

}  // namespace jvmtest

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  jvmtest::g_vm = jvmtest::create_vm();
  if (!jvmtest::g_vm) return 1;
  int rc = RUN_ALL_TESTS();
  std::fflush(stdout);
  std::fflush(stderr);
  return rc;
}
