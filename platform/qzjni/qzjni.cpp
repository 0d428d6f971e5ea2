// qzjni: environment, exceptions, class lookup, hybrid data and soft errors.
#include "qzjni/qzjni.h"

#include <android/log.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "thread_safety/mutex.h"

namespace qzjni {
namespace {

// Connects C++ code to the Java VM: it finds the calling thread's JNI environment, carries
// exceptions across the language border and controls when native peers are deleted. initialize()
// must come first, because it stores the VM that Environment::current() falls back on outside a
// ThreadScope. Failed JNI calls become C++ exceptions through throwCppExceptionIf(), and
// translatePendingCppExceptionToJavaException() makes them pending in Java again at the native
// boundary. Peers live in one locked map that counts their uses; deletePeer() and PeerUse::reset()
// decide under its lock which of them deletes, then delete after releasing it.
constexpr const char* kTag = "qzjni";

JavaVM* g_vm = nullptr;
// Null outside any ThreadScope; Environment::current() then asks the VM instead.
thread_local JNIEnv* t_env = nullptr;

using thread_safety::Mutex;
using thread_safety::MutexLock;

Mutex g_hookMutex;
SoftErrorHook g_hook GUARDED_BY(g_hookMutex);

// Runs the throwable's toString() in Java, so no exception may be pending on entry. An exception
// thrown by toString() is cleared and the fixed text returned, so that describing one failure does
// not raise another.
std::string describe(JNIEnv* env, jthrowable throwable) {
  LocalRef object(env, env->FindClass("java/lang/Object"));
  if (!object.get()) {
    env->ExceptionClear();
    return "Java exception";
  }
  jmethodID toString =
      env->GetMethodID(static_cast<jclass>(object.get()), "toString", "()Ljava/lang/String;");
  LocalRef text(env, env->CallObjectMethod(throwable, toString));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return "Java exception";
  }
  std::string out = "Java exception";
  if (text.get()) {
    auto string = static_cast<jstring>(text.get());
    const char* chars = env->GetStringUTFChars(string, nullptr);
    if (chars) {
      out = chars;
      env->ReleaseStringUTFChars(string, chars);
    }
  }
  return out;
}

// Leaves an exception pending in either case: the requested one, or the one from the failed class
// lookup. Callers make sure that none is pending before, since FindClass must not be called with
// one.
void throwJava(JNIEnv* env, const char* className, const char* message) {
  LocalRef cls(env, env->FindClass(className));
  if (!cls.get()) return;  // FindClass left NoClassDefFoundError pending
  env->ThrowNew(static_cast<jclass>(cls.get()), message);
}

// The registry of live peers (see PeerUse in the header). Its lock is held
// only for bookkeeping: never while a peer is deleted or Java is called.
struct PeerEntry {
  // Tells two peers apart that lived at the same address one after the other. Numbers start at 1,
  // which leaves 0 free to mean any registration in usePeerLocked().
  uint64_t serial;
  int uses = 0;
  bool going = false;  // deletePeer() has begun: no new uses; the last one deletes
};

struct PeerRegistry {
  Mutex mutex;
  std::unordered_map<const HybridBase*, PeerEntry> peers GUARDED_BY(mutex);
  uint64_t lastSerial GUARDED_BY(mutex) = 0;
};

PeerRegistry& registry() {
  static PeerRegistry* r = new PeerRegistry;  // never destroyed: peers may outlive static teardown
  return *r;
}

// Ends one use of `peer`; returns whether the caller must now delete it.
bool endUseLocked(PeerRegistry& r, HybridBase* peer) REQUIRES(r.mutex) {
  auto it = r.peers.find(peer);
  if (it == r.peers.end()) return false;
  PeerEntry& entry = it->second;
  // The count drops even when the peer is not going. With two uses of a going peer, the first end
  // leaves 1 and returns false; the second reaches 0, removes the entry and tells its caller to
  // delete.
  if (--entry.uses > 0 || !entry.going) return false;
  // Erased while the lock is still held, so that no other thread can find the peer between this
  // decision and the delete.
  r.peers.erase(it);
  return true;
}

// HybridData$Destructor.deleteNative(long): deletes a native peer, or leaves
// it to its last use; returns without waiting for any other thread.
void JNICALL deleteNative(JNIEnv* env, jclass, jlong pointer) {
  // Opened outside the try block so that the handler below still translates with this environment.
  ThreadScope scope(env);
  try {
    deletePeer(reinterpret_cast<HybridBase*>(static_cast<intptr_t>(pointer)));
  } catch (...) {
    translatePendingCppExceptionToJavaException();
  }
}

void registerJavaHalf(JNIEnv* env) {
  static std::once_flag once;
  // If the registration throws, the flag stays unset and a later initialize() tries again.
  std::call_once(once, [env] {
    LocalRef destructor(env, env->FindClass("com/halvard/jni/HybridData$Destructor"));
    throwCppExceptionIf(destructor.get() == nullptr);
    static const JNINativeMethod methods[] = {
        nativeMethod("deleteNative", "(J)V", &deleteNative),
    };
    jint rc = env->RegisterNatives(static_cast<jclass>(destructor.get()), methods,
                                   static_cast<jint>(std::size(methods)));
    throwCppExceptionIf(rc != JNI_OK);
  });
}

}  // namespace

jint initialize(JavaVM* vm, const std::function<void()>& init) {
  // Stored before init runs, so that code called from there, or threads it starts, can reach the
  // VM.
  g_vm = vm;
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  ThreadScope scope(env);
  try {
    registerJavaHalf(env);
    init();
    return JNI_VERSION_1_6;
  } catch (const std::exception& e) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "initialisation failed: %s", e.what());
  } catch (...) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "initialisation failed");
  }
  // A C++ exception may have been thrown while a Java one was still pending; the failure is
  // reported by the return value alone.
  env->ExceptionClear();
  return JNI_ERR;
}

JavaVM* javaVM() { return g_vm; }

JNIEnv* Environment::current() {
  if (t_env) return t_env;
  JNIEnv* env = nullptr;
  if (!g_vm || g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
    throw std::runtime_error("current thread is not attached to the Java VM");
  }
  // Not kept in t_env, so a thread outside a scope asks the VM afresh each time and a later detach
  // is noticed.
  return env;
}

// previous_ takes the old value before t_env is overwritten. Scopes must close on their own thread
// in reverse order: with A outside and B inside, closing B brings A back.
ThreadScope::ThreadScope(JNIEnv* env) : previous_(t_env) { t_env = env; }
ThreadScope::~ThreadScope() { t_env = previous_; }

// Takes a global reference of its own; the caller's reference stays the caller's to release.
JniException::JniException(jthrowable throwable) : throwable_(nullptr) {
  JNIEnv* env = Environment::current();
  throwable_ = static_cast<jthrowable>(env->NewGlobalRef(throwable));
  message_ = describe(env, throwable);
}

JniException::JniException(const JniException& other)
    : std::exception(other), throwable_(nullptr), message_(other.message_) {
  // Each copy holds a separate global reference, because each destructor deletes the one it holds.
  if (other.throwable_) {
    throwable_ = static_cast<jthrowable>(Environment::current()->NewGlobalRef(other.throwable_));
  }
}

JniException::~JniException() {
  if (!throwable_) return;
  // Environment::current() throws on a detached thread, and an exception leaving a destructor
  // would end the process.
  try {
    Environment::current()->DeleteGlobalRef(throwable_);
  } catch (...) {
    // Detached thread: the reference cannot be released here.
  }
}

const char* JniException::what() const noexcept { return message_.c_str(); }

// The caller owns the returned reference, and each call makes a new one. The callers here keep it
// in a static, which also keeps the class loaded and its field and method IDs valid.
jclass findClassStatic(const char* name) {
  JNIEnv* env = Environment::current();
  LocalRef local(env, env->FindClass(name));
  throwCppExceptionIf(local.get() == nullptr);
  auto global = static_cast<jclass>(env->NewGlobalRef(local.get()));
  if (!global) throw std::bad_alloc();
  return global;
}

void throwPendingJniExceptionAsCppException() {
  JNIEnv* env = Environment::current();
  if (!env->ExceptionCheck()) return;
  jthrowable throwable = env->ExceptionOccurred();
  // Cleared before the JniException is built, because its constructor calls toString() and JNI
  // forbids such calls while an exception is pending.
  env->ExceptionClear();
  LocalRef ref(env, throwable);
  throw JniException(throwable);
}

void throwCppExceptionIf(bool failed) {
  if (!failed) return;
  // Returns only when no Java exception is pending, so the general error below never hides a more
  // exact one.
  throwPendingJniExceptionAsCppException();
  throw std::runtime_error("JNI call failed");
}

void throwNewJavaException(const char* className, const char* message) {
  JNIEnv* env = Environment::current();
  throwJava(env, className, message);
  // Takes the exception out of the VM again. It travels as a JniException and becomes pending only
  // when a native entry translates it.
  throwPendingJniExceptionAsCppException();
  throw std::runtime_error(message);
}

void translatePendingCppExceptionToJavaException() noexcept {
  JNIEnv* env = nullptr;
  try {
    env = Environment::current();
  } catch (...) {
    return;
  }
  try {
    // Rethrows the exception being handled to sort it by type; without one, this would end the
    // process. JniException and std::bad_alloc derive from std::exception, so their handlers must
    // stand before the general one.
    throw;
  } catch (const JniException& e) {
    // A Java exception that is already pending wins, here and in the handlers below.
    if (!env->ExceptionCheck()) env->Throw(e.throwable());
  } catch (const std::bad_alloc&) {
    if (!env->ExceptionCheck())
      throwJava(env, "java/lang/OutOfMemoryError", "native allocation failed");
  } catch (const std::exception& e) {
    if (!env->ExceptionCheck()) throwJava(env, "java/lang/RuntimeException", e.what());
  } catch (...) {
    if (!env->ExceptionCheck())
      throwJava(env, "java/lang/RuntimeException", "unknown native exception");
  }
}

void assertInternal(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  // Text beyond 511 characters is cut off; the result is still terminated.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  __android_log_print(ANDROID_LOG_FATAL, kTag, "%s", buffer);
  std::fprintf(stderr, "qzjni fatal: %s\n", buffer);
  std::abort();
}

HybridBase::~HybridBase() = default;

JNINativeMethod nativeMethodEntry(const char* name, const char* signature, void* function) {
  // Tables are built once per class; their strings are kept, never freed.
  static Mutex mutex;
  // A deque does not move its strings when it grows at the end, so pointers handed out earlier
  // stay valid. A vector could move short strings, whose characters lie inside the string object.
  static auto* kept PT_GUARDED_BY(mutex) = new std::deque<std::string>;
  MutexLock lock(mutex);
  JNINativeMethod method{};
  method.name = kept->emplace_back(name).data();
  method.signature = kept->emplace_back(signature).data();
  method.fnPtr = function;
  return method;
}

// Only usePeer() makes uses; it holds the registry lock.
PeerUse usePeerLocked(HybridBase* peer, uint64_t serial) REQUIRES(registry().mutex);
PeerUse usePeerLocked(HybridBase* peer, uint64_t serial) {
  auto& peers = registry().peers;
  auto it = peers.find(peer);
  if (it == peers.end() || it->second.going) return {};
  // Serial 0 accepts whichever live peer has this address. Any other number must match, which
  // refuses a newer peer at a reused address.
  if (serial != 0 && it->second.serial != serial) return {};
  ++it->second.uses;
  return PeerUse(peer, it->second.serial);
}

// The use changes hands without touching the registry: the count stays the same, and the emptied
// source ends nothing.
PeerUse::PeerUse(PeerUse&& other) noexcept
    : peer_(std::exchange(other.peer_, nullptr)), serial_(std::exchange(other.serial_, 0)) {}

PeerUse& PeerUse::operator=(PeerUse&& other) noexcept {
  if (this != &other) {
    // Ends the use held so far, which may delete that peer here. The self-assignment check keeps
    // an object from ending its own use.
    reset();
    peer_ = std::exchange(other.peer_, nullptr);
    serial_ = std::exchange(other.serial_, 0);
  }
  return *this;
}

PeerUse::~PeerUse() { reset(); }

void PeerUse::reset() {
  // Emptied first, so that a second reset() or the destructor after it does nothing.
  HybridBase* peer = std::exchange(peer_, nullptr);
  serial_ = 0;
  if (!peer) return;
  bool deleteNow;
  {
    PeerRegistry& r = registry();
    MutexLock lock(r.mutex);
    deleteNow = endUseLocked(r, peer);
  }
  // Runs after the lock is released, so that a peer's destructor can itself use the registry.
  if (deleteNow) delete peer;
}

uint64_t registerPeer(HybridBase* peer) {
  PeerRegistry& r = registry();
  MutexLock lock(r.mutex);
  auto it = r.peers.find(peer);
  if (it != r.peers.end()) return it->second.serial;
  const uint64_t serial = ++r.lastSerial;
  r.peers.emplace(peer, PeerEntry{serial});
  return serial;
}

PeerUse usePeer(const std::function<HybridBase*()>& readPointer) {
  MutexLock lock(registry().mutex);
  // Runs under the registry lock, so the callback should only read the address and must not call
  // back into the registry. deletePeer() needs the same lock, so the peer cannot go between this
  // read and the count.
  HybridBase* peer = readPointer();
  if (!peer) return {};
  return usePeerLocked(peer, 0);
}

PeerUse usePeer(HybridBase* peer, uint64_t serial) {
  if (!peer) return {};
  MutexLock lock(registry().mutex);
  return usePeerLocked(peer, serial);
}

bool deletePeer(HybridBase* peer) {
  if (!peer) return false;
  PeerRegistry& r = registry();
  {
    MutexLock lock(r.mutex);
    auto it = r.peers.find(peer);
    if (it == r.peers.end() || it->second.going) {
      const bool going = it != r.peers.end();
      __android_log_print(ANDROID_LOG_ERROR, kTag, "delete of native peer %p refused: %s",
                          static_cast<void*>(peer),
                          going ? "it is being deleted already" : "no live peer has that address");
      return false;
    }
    // With uses left, the entry stays in the map so that PeerUse::reset() can find the mark. No
    // new uses are given out from here on, so the count can only fall.
    if (it->second.uses > 0) {
      it->second.going = true;  // the last use deletes it
      return true;
    }
    // From here on usePeer() finds nothing at this address, and a second deletePeer() is refused,
    // even before the delete below has run.
    r.peers.erase(it);
  }
  delete peer;
  return true;
}

bool peerDeletionPending(const HybridBase* peer) {
  PeerRegistry& r = registry();
  MutexLock lock(r.mutex);
  auto it = r.peers.find(peer);
  return it != r.peers.end() && it->second.going;
}

jclass HybridData::javaClass() {
  // If the lookup throws, the static stays uninitialised and the next call tries again.
  static jclass cls = findClassStatic("com/halvard/jni/HybridData");
  return cls;
}

jfieldID HybridData::destructorField() {
  static jfieldID id = [] {
    JNIEnv* env = Environment::current();
    jfieldID f =
        env->GetFieldID(javaClass(), "mDestructor", "Lcom/halvard/jni/HybridData$Destructor;");
    throwCppExceptionIf(f == nullptr);
    return f;
  }();
  return id;
}

jfieldID HybridData::nativePointerField() {
  static jfieldID id = [] {
    static jclass destructor = findClassStatic("com/halvard/jni/HybridData$Destructor");
    JNIEnv* env = Environment::current();
    jfieldID f = env->GetFieldID(destructor, "mNativePointer", "J");
    throwCppExceptionIf(f == nullptr);
    return f;
  }();
  return id;
}

jobject HybridData::create() {
  static jmethodID constructor = [] {
    jmethodID m = Environment::current()->GetMethodID(javaClass(), "<init>", "()V");
    throwCppExceptionIf(m == nullptr);
    return m;
  }();
  JNIEnv* env = Environment::current();
  jobject object = env->NewObject(javaClass(), constructor);
  // An exception from the Java constructor is passed on first; the check below covers a null
  // result without one.
  throwPendingJniExceptionAsCppException();
  throwCppExceptionIf(object == nullptr);
  return object;
}

std::string JString::toStdString(jstring str) {
  JNIEnv* env = Environment::current();
  if (!str)
    throwNewJavaException("java/lang/NullPointerException", "java.lang.NullPointerException");
  // The VM's own UTF-8 form ("modified" UTF-8) writes characters beyond the
  // basic plane as two three-byte surrogates and NUL as two bytes; convert
  // the UTF-16 text instead.
  const jsize length = env->GetStringLength(str);
  std::vector<jchar> units(static_cast<size_t>(length));
  if (length > 0) {
    env->GetStringRegion(str, 0, length, units.data());
    throwPendingJniExceptionAsCppException();
  }
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // Joins a pair and steps past its second unit. For D83D DE00: 0x3D shifted left by 10 is
      // 0xF400, plus 0x200 and 0x10000 gives 0x1F600, written below as F0 9F 98 80.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00u);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // For example, U+00E9 gives C3 A9: the top bits 3 go into the first byte, the low six bits
      // 0x29 into the second.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

uint8_t* JByteBuffer::getDirectBytes(jobject buffer) {
  JNIEnv* env = Environment::current();
  // A null buffer is treated like one that is not direct. The address belongs to the buffer, so
  // the caller must keep the Java object alive while using it.
  void* address = buffer ? env->GetDirectBufferAddress(buffer) : nullptr;
  if (!address) {
    throwNewJavaException("java/lang/IllegalArgumentException",
                          "buffer is not a direct byte buffer");
  }
  return static_cast<uint8_t*>(address);
}

jlong JByteBuffer::getDirectCapacity(jobject buffer) {
  if (!buffer) return -1;
  return Environment::current()->GetDirectBufferCapacity(buffer);
}

void reportSoftError(int severity, const char* category, const char* message,
                     std::exception_ptr exception, unsigned value) {
  __android_log_print(ANDROID_LOG_WARN, kTag, "soft error [%s] severity %d: %s", category, severity,
                      message);
  SoftErrorHook hook;
  {
    MutexLock lock(g_hookMutex);
    // Copied so that the hook runs without the lock and may itself report an error or replace the
    // hook. A call already under way can therefore outlast the hook's removal.
    hook = g_hook;
  }
  if (hook) hook(SoftErrorReport{severity, category, message, exception != nullptr, value});
}

SoftErrorHook setSoftErrorHook(SoftErrorHook hook) {
  MutexLock lock(g_hookMutex);
  // The old hook leaves through the return value, so it is destroyed by the caller, after the lock
  // is released.
  std::swap(hook, g_hook);
  return hook;
}

}  // namespace qzjni
