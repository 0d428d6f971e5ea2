// The kit inside a JVM: strings, maps, lists, enums, exceptions, local
// frames, the Java-object proxy cache and the body of CppProxy natives, over
// JDK classes only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jvmtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "jnikit/class_registry.h"
#include "jnikit/env.h"
#include "jnikit/exception.h"
#include "jnikit/interface.h"
#include "jnikit/local_frame.h"
#include "jnikit/marshal.h"
#include "jnikit/testing.h"

namespace {

using jnikit::LocalRef;
using jnikit_testing::class_name;
using jnikit_testing::expect_jni_exception;
using jnikit_testing::message_of;
using testing::MatchesRegex;

// A Java-implemented interface of the JDK, bound the way the library binds
// the app's interfaces.
class Runnable {
 public:
  virtual ~Runnable() {}
  virtual void run() = 0;
};

// Binds java/lang/Runnable so that a Java object can be used as a native Runnable.
// java.lang.Thread implements that interface, which lets the tests use plain Thread objects as its
// instances.
class NativeRunnable final : public jnikit::JniJavaInterface<Runnable, NativeRunnable> {
 public:
  class JavaProxy final : public jnikit::JavaProxyHandle<JavaProxy>, public Runnable {
   public:
    using JavaProxyHandle::JavaProxyHandle;
    void run() override {
      // A JNIEnv belongs to one thread and a proxy may be called from several, so the environment
      // is looked up on each call.
      JNIEnv* env = jnikit::jniGetThreadEnv();
      jnikit::JniLocalScope scope(env, 10);
      env->CallVoidMethod(java_object(), jnikit::JniClass<NativeRunnable>::get().method_run);
      // Turns an exception raised by the Java run() into a native one; the scope's destructor
      // still pops the frame while it unwinds.
      jnikit::jniExceptionCheck(env);
    }
  };
  // The base constructor runs before this initialiser, so the class name has already been handed
  // over when the method is looked up.
  const jmethodID method_run = method("run", "()V");

 private:
  NativeRunnable() : JniJavaInterface("java/lang/Runnable") {}
  // The constructor is private, so JniClass needs friendship to create the instance that its get()
  // returns.
  friend jnikit::JniClass<NativeRunnable>;
};
JNIKIT_REGISTER_CLASS(NativeRunnable);

// The numbers must equal the Java ordinals, because conversion goes by ordinal. TimeUnit declares
// DAYS seventh, hence 6; the constants between are left out.
enum class time_unit : int32_t { NANOSECONDS = 0, MICROSECONDS = 1, DAYS = 6 };

class NativeTimeUnit final : public jnikit::JniEnumBinding<time_unit, NativeTimeUnit> {
 private:
  NativeTimeUnit() : JniEnumBinding("java/util/concurrent/TimeUnit") {}
  friend jnikit::JniClass<NativeTimeUnit>;
};
JNIKIT_REGISTER_CLASS(NativeTimeUnit);

class KitEnvironment : public testing::Environment {
 public:
  // Runs before the first test, since the conversions below need the kit initialised with the VM.
  void SetUp() override {
    jnikit::jniInit(jvmtest::vm());
    ASSERT_FALSE(jvmtest::env()->ExceptionCheck());
  }
};
// Initialising this variable registers the environment before main runs the tests. GoogleTest
// takes ownership of the object, so it is not deleted here.
const auto* const kKitEnvironment = testing::AddGlobalTestEnvironment(new KitEnvironment);

// Reads the raw UTF-16 units straight from the VM, so the result of to_java is checked without
// relying on to_native.
std::u16string java_units(JNIEnv* env, jstring s) {
  std::u16string units(static_cast<size_t>(env->GetStringLength(s)), u'\0');
  env->GetStringRegion(s, 0, env->GetStringLength(s), reinterpret_cast<jchar*>(&units[0]));
  return units;
}

// NewObject is given no arguments, so sig must describe a constructor without parameters.
LocalRef<jobject> new_object(JNIEnv* env, const char* path, const char* sig = "()V") {
  LocalRef<jclass> clazz(env, env->FindClass(path));
  jmethodID ctor = env->GetMethodID(clazz.get(), "<init>", sig);
  LocalRef<jobject> object(env, env->NewObject(clazz.get(), ctor));
  jnikit::jniExceptionCheck(env);
  return object;
}

TEST(StringMarshalling, ConvertsBothWaysThroughTheKitsTranscoder) {
  JNIEnv* env = jvmtest::env();
  struct Case {
    const char* name;
    std::string native;
    std::u16string java;
    std::string back;
  };
  // The field back differs from native where the conversion loses something: text after a zero
  // byte is dropped and a malformed byte becomes U+FFFD. The literals around b are split because a
  // hex escape would otherwise swallow the b as another digit.
  const Case cases[] = {
      {"ascii", "public chat", u"public chat", "public chat"},
      {"empty", "", u"", ""},
      {"two bytes", "caf\xC3\xA9", u"caf\u00E9", "caf\xC3\xA9"},
      {"three bytes", "\xE4\xB8\xAD", u"\u4E2D", "\xE4\xB8\xAD"},
      {"four bytes", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"cut at nul", std::string("ab\0c", 4), u"ab", "ab"},
      {"malformed",
       "a\xFF"
       "b",
       u"a\uFFFDb",
       "a\xEF\xBF\xBD"
       "b"},
  };
  for (const auto& c : cases) {
    auto j = jnikit::String::to_java(env, c.native);
    EXPECT_EQ(java_units(env, j.get()), c.java) << c.name;
    EXPECT_EQ(jnikit::String::to_native(env, j.get()), c.back) << c.name;
  }
}

TEST(StringMarshalling, UnpairedSurrogateFromJavaBecomesReplacementCharacter) {
  JNIEnv* env = jvmtest::env();
  // The high surrogate is followed by 'y' and the low one has no high before it, so neither forms
  // a pair and each is replaced separately.
  const jchar units[] = {'x', 0xD83D, 'y', 0xDE00};
  LocalRef<jstring> s(env, env->NewString(units, 4));
  EXPECT_EQ(jnikit::String::to_native(env, s.get()), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
}

TEST(StringMarshalling, NullStringIsAKitAssertion) {
  JNIEnv* env = jvmtest::env();
  auto e = expect_jni_exception([&] { jnikit::String::to_native(env, nullptr); });
  EXPECT_EQ(class_name(env, e.java_exception()), "java.lang.Error");
  // The message carries the base file name and the text of the failed check. The line is matched
  // as digits so that edits to marshal.cpp do not break the test.
  EXPECT_THAT(message_of(env, e.java_exception()),
              MatchesRegex("jnikit \\(marshal\\.cpp:[0-9]+\\): jstr"));
  // The assertion travels as a native exception alone; nothing may stay pending in the VM.
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST(Exceptions, PendingJavaExceptionIsThrownNativelyAndRaisedAgainAsTheSameObject) {
  JNIEnv* env = jvmtest::env();
  LocalRef<jclass> integer(env, env->FindClass("java/lang/Integer"));
  jmethodID parse = env->GetStaticMethodID(integer.get(), "parseInt", "(Ljava/lang/String;)I");
  auto text = jnikit::String::to_java(env, "not a number");
  auto e = expect_jni_exception([&] {
    // parseInt leaves a NumberFormatException pending; the check after it clears that and throws
    // it wrapped.
    env->CallStaticIntMethod(integer.get(), parse, text.get());
    jnikit::jniExceptionCheck(env);
  });
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(class_name(env, e.java_exception()), "java.lang.NumberFormatException");

  try {
    // jniSetPendingFromCurrent rethrows the exception being handled, so it has to be called inside
    // a catch block. The copy thrown here shares the global reference of e.
    throw e;
  } catch (...) {
    jnikit::jniSetPendingFromCurrent(env);
  }
  LocalRef<jthrowable> pending(env, env->ExceptionOccurred());
  // The throwable is fetched first, because clearing would lose it, and cleared before further JNI
  // calls are made.
  env->ExceptionClear();
  // Two references to one object may have different values, so identity is asked of the VM instead
  // of comparing pointers.
  EXPECT_TRUE(env->IsSameObject(pending.get(), e.java_exception()));
}

TEST(Exceptions, NativeExceptionsBecomeRuntimeExceptions) {
  JNIEnv* env = jvmtest::env();
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::string message;
  };
  // The cases reach both fallback handlers: what() supplies the message of a std::exception, while
  // the thrown int has none and gets the fixed text. The four-byte character shows that the
  // message goes through the kit's transcoder.
  const Case cases[] = {
      {"runtime_error", [] { throw std::runtime_error("feed unavailable"); }, "feed unavailable"},
      {"non-ascii what", [] { throw std::logic_error("d\xC3\xA9j\xC3\xA0 vu \xF0\x9F\x98\x80"); },
       "d\xC3\xA9j\xC3\xA0 vu \xF0\x9F\x98\x80"},
      {"not a std::exception", [] { throw 42; }, "jnikit: unknown native exception"},
  };
  for (const auto& c : cases) {
    try {
      c.raise();
    } catch (...) {
      jnikit::jniSetPendingFromCurrent(env);
    }
    // Stops the test here, since the lines below need a throwable to inspect.
    ASSERT_TRUE(env->ExceptionCheck()) << c.name;
    LocalRef<jthrowable> pending(env, env->ExceptionOccurred());
    env->ExceptionClear();
    EXPECT_EQ(class_name(env, pending.get()), "java.lang.RuntimeException") << c.name;
    EXPECT_EQ(message_of(env, pending.get()), c.message) << c.name;
  }
}

// Builds a java.util.HashMap from the pairs; a null second member stores a Java null as the value.
LocalRef<jobject> hash_map(JNIEnv* env,
                           const std::vector<std::pair<const char*, const char*>>& entries) {
  auto map = new_object(env, "java/util/HashMap");
  LocalRef<jclass> clazz(env, env->GetObjectClass(map.get()));
  jmethodID put = env->GetMethodID(clazz.get(), "put",
                                   "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
  for (const auto& e : entries) {
    auto k = jnikit::String::to_java(env, e.first);
    // release() hands the reference over to v; otherwise the temporary would delete it at the end
    // of this statement.
    LocalRef<jstring> v(env, e.second ? jnikit::String::to_java(env, e.second).release() : nullptr);
    // put returns the previous value, null for a new key; holding it in a LocalRef frees the
    // reference in each round.
    LocalRef<jobject> old(env, env->CallObjectMethod(map.get(), put, k.get(), v.get()));
    jnikit::jniExceptionCheck(env);
  }
  return map;
}

TEST(StringMapMarshalling, CopiesEveryEntry) {
  JNIEnv* env = jvmtest::env();
  using Map = jnikit::StringMap::CppType;
  EXPECT_EQ(jnikit::StringMap::to_native(env, hash_map(env, {}).get()), Map{});
  EXPECT_EQ(jnikit::StringMap::to_native(
                env, hash_map(env, {{"token", "t\xC3\xA9"}, {"uid", "7"}}).get()),
            (Map{{"token", "t\xC3\xA9"}, {"uid", "7"}}));

  // Optional accepts null and gives an empty result, where the plain StringMap would fail its
  // assertion.
  auto absent = jnikit::Optional<jnikit::StringMap>::to_native(env, nullptr);
  EXPECT_FALSE(absent);
}

TEST(StringMapMarshalling, NullValueIsAKitAssertion) {
  JNIEnv* env = jvmtest::env();
  auto map = hash_map(env, {{"token", nullptr}});
  auto e = expect_jni_exception([&] { jnikit::StringMap::to_native(env, map.get()); });
  EXPECT_EQ(class_name(env, e.java_exception()), "java.lang.Error");
  // The check named is jstr because the null is caught while converting the value, after the map
  // itself has passed.
  EXPECT_THAT(message_of(env, e.java_exception()), testing::EndsWith(": jstr"));
}

TEST(StringMapMarshalling, LargeMapFitsASmallFrame) {
  JNIEnv* env = jvmtest::env();
  std::vector<std::string> keys;
  for (int i = 0; i < 300; ++i) keys.push_back("k" + std::to_string(i));
  std::vector<std::pair<const char*, const char*>> entries;
  // The pointers refer into keys, so this loop starts after keys is complete; growing the vector
  // later could move the strings and leave them dangling.
  for (const auto& k : keys) entries.emplace_back(k.c_str(), k.c_str());
  auto map = hash_map(env, entries);
  // The frame is opened after the map is built, so it covers the conversion alone. Keeping entry,
  // key and value of all 300 entries would take 900 references against the 10 asked for.
  jnikit::JniLocalScope scope(env, 10);
  EXPECT_EQ(jnikit::StringMap::to_native(env, map.get()).size(), 300u);
}

TEST(ListMarshalling, BuildsAnArrayListInOrder) {
  JNIEnv* env = jvmtest::env();
  jnikit::JniLocalScope scope(env, 10);
  auto list = jnikit::List<jnikit::String>::to_java(env, {"a", "\xC3\xA9", ""});
  LocalRef<jclass> clazz(env, env->GetObjectClass(list.get()));
  jmethodID size = env->GetMethodID(clazz.get(), "size", "()I");
  jmethodID get = env->GetMethodID(clazz.get(), "get", "(I)Ljava/lang/Object;");
  const jint length = env->CallIntMethod(list.get(), size);
  jnikit::jniExceptionCheck(env);
  // A wrong length ends the test before the loop asks for an index the list does not have.
  ASSERT_EQ(length, 3);
  const char* expected[] = {"a", "\xC3\xA9", ""};
  for (jint i = 0; i < 3; ++i) {
    LocalRef<jstring> s(env, static_cast<jstring>(env->CallObjectMethod(list.get(), get, i)));
    jnikit::jniExceptionCheck(env);
    EXPECT_EQ(jnikit::String::to_native(env, s.get()), expected[i]);
  }
}

TEST(EnumMarshalling, ConvertsByOrdinal) {
  JNIEnv* env = jvmtest::env();
  // Going to Java and back must give the same constant; DAYS also covers the last ordinal of the
  // Java enum.
  for (auto value : {time_unit::NANOSECONDS, time_unit::MICROSECONDS, time_unit::DAYS}) {
    auto j = NativeTimeUnit::to_java(env, value);
    ASSERT_TRUE(j);
    EXPECT_EQ(NativeTimeUnit::to_native(env, j.get()), value);
  }
}

TEST(EnumMarshalling, OrdinalWithoutConstantAndNullObjectFail) {
  JNIEnv* env = jvmtest::env();
  // TimeUnit has ordinals 0 to 6, so 7 is the first without a constant. The array access inside
  // JniEnum::create raises the exception.
  auto out_of_range =
      expect_jni_exception([&] { NativeTimeUnit::to_java(env, static_cast<time_unit>(7)); });
  EXPECT_EQ(class_name(env, out_of_range.java_exception()),
            "java.lang.ArrayIndexOutOfBoundsException");
  auto null_object = expect_jni_exception([&] { NativeTimeUnit::to_native(env, nullptr); });
  EXPECT_EQ(class_name(env, null_object.java_exception()), "java.lang.Error");
  EXPECT_FALSE(env->ExceptionCheck());
}

size_t java_cache_size() { return jnikit::JavaProxyCache::get_base()->size(); }

TEST(JavaProxyCache, EntryGoesWithItsProxy) {
  JNIEnv* env = jvmtest::env();
  const auto cache = jnikit::JavaProxyCache::get_base();
  // The cache is shared by the tests and may hold entries left by others, so sizes are compared
  // with this count and not with zero.
  const size_t before = cache->size();
  // The local reference is a temporary that ends with this statement; from then on the proxy
  // itself keeps the Thread object referenced.
  auto proxy = NativeRunnable::to_native(env, new_object(env, "java/lang/Thread").get());
  EXPECT_EQ(cache->size(), before + 1);
  proxy.reset();
  EXPECT_EQ(cache->size(), before);
}

TEST(JavaProxyCache, SameJavaObjectGivesSameProxyWhileOwned) {
  JNIEnv* env = jvmtest::env();
  auto thread = new_object(env, "java/lang/Thread");
  auto other = new_object(env, "java/lang/Thread");

  EXPECT_EQ(NativeRunnable::to_native(env, nullptr), nullptr);
  auto first = NativeRunnable::to_native(env, thread.get());
  auto again = NativeRunnable::to_native(env, thread.get());
  EXPECT_EQ(first, again);
  EXPECT_NE(NativeRunnable::to_native(env, other.get()), first);

  // Once both owners are reset the weak pointer must expire, which shows that the cache does not
  // keep a proxy alive.
  std::weak_ptr<Runnable> weak = first;
  first.reset();
  again.reset();
  EXPECT_TRUE(weak.expired());
  auto fresh = NativeRunnable::to_native(env, thread.get());
  ASSERT_TRUE(fresh);
  // The new proxy must be usable too. A Thread built without a target returns from run() at once.
  fresh->run();
}

TEST(JavaProxyCache, ConcurrentConversionsFromAttachedThreadsShareOneProxy) {
  JNIEnv* env = jvmtest::env();
  for (int round = 0; round < 20; ++round) {
    // Local references are valid only on the thread that made them, so the object is shared
    // through a global one.
    jnikit::GlobalRef<jobject> object(env, new_object(env, "java/lang/Thread").get());
    constexpr int kThreads = 8;
    std::vector<std::shared_ptr<Runnable>> results(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        JNIEnv* e = jvmtest::env();
        // The threads wait until all eight have arrived, which makes their conversions overlap as
        // far as possible.
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        // Each thread writes its own slot and the slots are read after the joins, so no lock is
        // needed. The stored owners also keep the proxy alive until the comparison.
        results[i] = NativeRunnable::to_native(e, object.get());
        // An attached native thread has to detach before it exits.
        jvmtest::vm()->DetachCurrentThread();
      });
    }
    for (auto& t : threads) t.join();
    for (const auto& r : results) EXPECT_EQ(r, results[0]) << "round " << round;
  }
}

TEST(JavaProxyCache, ProxyReleasedWithoutAnEnvironmentIsLeftBehindSilently) {
  JNIEnv* env = jvmtest::env();
  const auto cache = jnikit::JavaProxyCache::get_base();
  auto thread = new_object(env, "java/lang/Thread");
  auto proxy = NativeRunnable::to_native(env, thread.get());
  // This count includes the entry of proxy, which is expected to remain after the proxy is gone.
  const size_t before = java_cache_size();
  // The exception holds a global reference as well, so its release without an environment is
  // covered along with the proxy's.
  auto error = expect_jni_exception([&] { jnikit::String::to_native(env, nullptr); });
  // A thread that was never attached drops the last owners.
  std::thread([p = std::move(proxy), e = std::move(error)]() mutable {
    p.reset();
    { auto gone = std::move(e); }
  }).join();
  EXPECT_EQ(java_cache_size(), before);

  // After shutdown the VM is gone for the kit, even on an attached thread.
  auto second = NativeRunnable::to_native(env, new_object(env, "java/lang/Thread").get());
  const size_t with_second = java_cache_size();
  // The order matters: second is released between shutdown and the new jniInit, while the kit has
  // no VM. Initialising again restores the kit for the tests that follow.
  jnikit::jniShutdown();
  second.reset();
  jnikit::jniInit(jvmtest::vm());
  EXPECT_EQ(java_cache_size(), with_second);
}

TEST(LocalFrames, FrameTheVmRefusesIsAKitAssertion) {
  JNIEnv* env = jvmtest::env();
  // Beyond the VM's limit on a frame's capacity: PushLocalFrame fails with
  // an OutOfMemoryError, which the assertion replaces.
  auto e = expect_jni_exception([&] { jnikit::JniLocalScope scope(env, 1 << 30); });
  EXPECT_EQ(class_name(env, e.java_exception()), "java.lang.Error");
  EXPECT_THAT(message_of(env, e.java_exception()),
              MatchesRegex("jnikit \\(local_frame\\.cpp:[0-9]+\\): pushed"));
  EXPECT_FALSE(env->ExceptionCheck());
}

// The local references of a thread are slots handed out in order: when
// nothing leaks, a reference made after the calls lies next to one made
// before them.
TEST(LocalFrames, ManyProxyCallsOnOneAttachedThreadLeaveNoLocalReferences) {
  JNIEnv* env = jvmtest::env();
  auto proxy = NativeRunnable::to_native(env, new_object(env, "java/lang/Thread").get());
  jnikit::GlobalRef<jobject> object(env, new_object(env, "java/lang/Object").get());
  std::ptrdiff_t distance = 0;
  std::thread([&] {
    JNIEnv* e = jvmtest::env();
    // The two references are made on the new thread around the calls, since each thread has local
    // references of its own.
    jobject before = e->NewLocalRef(object.get());
    // Each call opens and pops a frame. Even one reference left per call would put 100000 slots
    // between the two marks.
    for (int i = 0; i < 100000; ++i) proxy->run();
    jobject after = e->NewLocalRef(object.get());
    distance = reinterpret_cast<char*>(after) - reinterpret_cast<char*>(before);
    e->DeleteLocalRef(after);
    e->DeleteLocalRef(before);
    jvmtest::vm()->DetachCurrentThread();
  }).join();
  // The bound of 64 slots leaves room for small differences in placement, and the absolute value
  // allows for a later reference at a lower address.
  EXPECT_LE(std::abs(distance), static_cast<std::ptrdiff_t>(64 * sizeof(void*)));
}

// A natively implemented interface, held by Java as a CppProxy. Only the
// helper of its exported natives is used here, so its class info is never
// made.
class PostLikes {
 public:
  virtual ~PostLikes() {}
  virtual void like(const std::string& uri, int32_t sequence) = 0;
};

class NativePostLikes final : public jnikit::JniCppInterface<PostLikes, NativePostLikes> {};

class RecordingPostLikes final : public PostLikes {
 public:
  void like(const std::string& uri, int32_t sequence) override {
    // The failure comes before the recording, so a failed call leaves liked empty.
    if (fail) throw std::runtime_error("likes store full");
    liked.push_back(uri + ":" + std::to_string(sequence));
  }
  bool fail = false;
  std::vector<std::string> liked;
};

// Marshaller M that notes each of its conversions as `Name`.
std::string g_conversions;
template <class M, char Name>
struct Noted {
  using CppType = typename M::CppType;
  using JniType = typename M::JniType;
  static CppType to_native(JNIEnv* env, JniType j) {
    // The name is noted before the conversion runs, so a conversion that throws still appears in
    // the record.
    g_conversions.push_back(Name);
    return M::to_native(env, j);
  }
};

TEST(CppProxyNatives, ConvertInOrderThenCallAndLeaveEveryFailurePendingInJava) {
  JNIEnv* env = jvmtest::env();
  auto uri = jnikit::String::to_java(env, "pg:cats");
  struct Case {
    const char* name;
    bool no_object;
    bool null_uri;
    bool operation_fails;
    std::string conversions;  // in order: u the uri, s the sequence
    std::vector<std::string> liked;
    const char* exception;  // class of the pending exception; null: none
    const char* message;
  };
  // The conversions field shows how far each call got. A null uri stops at "u" before the sequence
  // is converted, a failing operation comes after both, and a missing object is detected before
  // either.
  const Case cases[] = {
      {"called", false, false, false, "us", {"pg:cats:42"}, nullptr, ""},
      {"null uri",
       false,
       true,
       false,
       "u",
       {},
       "java.lang.Error",
       "jnikit \\(marshal\\.cpp:[0-9]+\\): jstr"},
      {"operation throws",
       false,
       false,
       true,
       "us",
       {},
       "java.lang.RuntimeException",
       "likes store full"},
      {"no native object",
       true,
       false,
       false,
       "",
       {},
       "java.lang.Error",
       "jnikit \\(interface\\.h:[0-9]+\\): ref != 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto likes = std::make_shared<RecordingPostLikes>();
    likes->fail = c.operation_fails;
    // The handle is a local of this round and has to outlive the call below, which reaches likes
    // through the number taken from it.
    jnikit::CppProxyHandle<PostLikes> handle(nullptr, likes);
    g_conversions.clear();
    // A reference of 0 means no native object. The template arguments pair with the Java arguments
    // in order, uri first and then 42. The call must not throw; a failure is expected as a pending
    // Java exception.
    NativePostLikes::call<Noted<jnikit::String, 'u'>, Noted<jnikit::I32, 's'>>(
        env, c.no_object ? 0 : handle.to_jlong(), &PostLikes::like,
        c.null_uri ? nullptr : uri.get(), 42);
    EXPECT_EQ(g_conversions, c.conversions);
    EXPECT_EQ(likes->liked, c.liked);
    if (!c.exception) {
      EXPECT_FALSE(env->ExceptionCheck());
      continue;
    }
    ASSERT_TRUE(env->ExceptionCheck());
    LocalRef<jthrowable> pending(env, env->ExceptionOccurred());
    // Cleared before the helpers run, because they make JNI calls that are not allowed while an
    // exception is pending; it also leaves the next case a fresh start.
    env->ExceptionClear();
    EXPECT_EQ(class_name(env, pending.get()), c.exception);
    EXPECT_THAT(message_of(env, pending.get()), MatchesRegex(c.message));
  }
}

}  // namespace
