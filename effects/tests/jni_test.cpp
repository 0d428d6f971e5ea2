// The hybrid peers, the native-entry frame, the host's frame natives, the
// basic host's provider calls and the provider's natives, inside a JVM.
#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "effects/basic_effect_service_host.h"
#include "effect_natives.h"
#include "effects/effect_service_host_android.h"
#include "effects/face_tracker_data_provider_android.h"
#include "effects/face_tracker_provider.h"
#include "effects/hybrid.h"
#include "jvm_support.h"
#include "jvmtest.h"
#include "mienscan/script.h"
#include "test_support.h"
#include "watchdog.h"

namespace {

using namespace std::chrono_literals;
using effects_test::allocObject;
using effects_test::callVoid;
using effects_test::newObject;
using nuvex::dataprovider::android::FaceTrackerDataProviderAndroid;
using nuvex::dataprovider::android::OpticalFlowDataProviderAndroid;
using nuvex::manifest::Manifest;
using nuvex::services::android::EffectServiceHostAndroid;

// Drives the native side of the effect hosts and the face tracker provider through real Java
// objects, and reads the outcome back as C++ state, Java counters or the pending Java exception. A
// test attaches a peer to a HybridData, stores that in a Java object and calls the object's
// natives, which look the peer up again. The HostNatives fixture puts fake providers behind a
// host, while BasicHost uses a Java host that brings its own peer and creates providers on
// request. Reading pendingException also takes the exception away, so it follows the calls it
// judges.
constexpr const char kPlainHost[] = "com/halvard/effects/testing/PlainHost";
constexpr const char kPlainProvider[] = "com/halvard/effects/testing/PlainProvider";
constexpr const char kCountingHost[] = "com/halvard/effects/testing/CountingHost";
constexpr const char kProviderImpl[] =
    "com/halvard/optiframe/mediapipeline/dataproviders/facetracker/implementation/"
    "FaceTrackerDataProviderImpl";
using effects_test::kNpe;

// Registered during static initialization because googletest sets up its global environments when
// the run starts. It also takes ownership of the object, so nothing here deletes it.
const auto* const g_registered =
    testing::AddGlobalTestEnvironment(new effects_test::RegisterEffectNatives);
const bool g_watched = effects_test::watchEveryTest();

JNIEnv* env() { return jvmtest::env(); }

using effects_test::pendingException;

// Counts its deletions.
struct CountingPeer : qzjni::HybridBase {
  // Atomic because a deletion brought on by the collector need not happen on the test's own
  // thread.
  static std::atomic<int> deleted;
  static effects_test::Progress deletions;  // never reset: for waiting on a deletion
  ~CountingPeer() override {
    // Counted before the progress advances, so a waiter woken by `deletions` already finds the new
    // value in `deleted`.
    ++deleted;
    deletions.advance();
  }
};
std::atomic<int> CountingPeer::deleted{0};
effects_test::Progress CountingPeer::deletions;

// Runs the collector until `collected(pause)`, which waits at most `pause`
// for what a collection brings, holds, or kHungTestBound has passed. The
// collector finds lost objects at runs of its own choosing, so it is asked
// again after each pause.
bool collectUntil(const std::function<bool(std::chrono::milliseconds)>& collected) {
  JNIEnv* e = env();
  jclass system = effects_test::findClass("java/lang/System");
  jmethodID gc = e->GetStaticMethodID(system, "gc", "()V");
  const auto giveUp = std::chrono::steady_clock::now() + effects_test::kHungTestBound;
  bool done = false;
  // The deadline is looked at between rounds only, so the last wait may run up to 100 ms past it.
  while (!done && std::chrono::steady_clock::now() < giveUp) {
    e->CallStaticVoidMethod(system, gc);
    // An exception left pending would make the next round's JNI calls invalid.
    if (e->ExceptionCheck()) e->ExceptionClear();
    done = collected(100ms);
  }
  e->DeleteLocalRef(system);
  return done;
}

// Completes the link from a Java object to its peer: after this, findNative on the object goes
// through the HybridData to the C++ object.
void setHybridData(jobject object, jobject hybridData) {
  callVoid(object, "setHybridData", "(Lcom/halvard/jni/HybridData;)V", hybridData);
}

// --- hybrid peers and the native-entry frame ----------------------------------

struct BareHost : EffectServiceHostAndroid {};

TEST(HybridPeer, IsFoundAgainAsTheFullNativeObject) {
  auto owned = std::make_unique<BareHost>();
  // Kept for the comparison below, since ownership moves to the HybridData and `owned` is null
  // from then on.
  BareHost* host = owned.get();
  jobject javaHost = newObject(kPlainHost);
  jobject hybridData = nuvex::jni::attachNative(std::move(owned));
  setHybridData(javaHost, hybridData);
  // The host's hybrid base is its second base: the stored address is not the object's.
  EXPECT_NE(static_cast<void*>(static_cast<qzjni::HybridBase*>(host)), static_cast<void*>(host));
  // The lookup has to undo the base offset. Reading the stored address as if it were the host's
  // would give a pointer into the middle of the object.
  EXPECT_EQ(nuvex::jni::findNative<EffectServiceHostAndroid>(javaHost), host);

  auto provider = std::make_unique<FaceTrackerDataProviderAndroid>();
  FaceTrackerDataProviderAndroid* raw = provider.get();
  jobject javaProvider = newObject(kPlainProvider);
  jobject providerData = nuvex::jni::attachNative(std::move(provider));
  setHybridData(javaProvider, providerData);
  EXPECT_EQ(nuvex::jni::findNative<FaceTrackerDataProviderAndroid>(javaProvider), raw);

  // Deletes the peers now. Dropping the references alone would leave that to some later
  // collection.
  callVoid(hybridData, "resetNative", "()V");
  callVoid(providerData, "resetNative", "()V");
  for (jobject o : {javaHost, hybridData, javaProvider, providerData}) env()->DeleteLocalRef(o);
}

// The peer of a Java class deriving from HybridClassBase.
struct SelfHostedPeer : qzjni::HybridBase {
  // Names the Java class whose objects hold such a peer themselves. The test hands these objects
  // straight to setNativePeer and findNative, with no separate HybridData.
  static constexpr const char* kJavaHybridClass = "com/halvard/effects/testing/SelfHybrid";
};

TEST(HybridPeer, AHybridClassBaseObjectCarriesItsOwnPeer) {
  jobject object = newObject("com/halvard/effects/testing/SelfHybrid");
  auto owned = std::make_unique<SelfHostedPeer>();
  SelfHostedPeer* peer = owned.get();
  nuvex::jni::setNativePeer(object, std::move(owned));
  EXPECT_EQ(nuvex::jni::findNative<SelfHostedPeer>(object), peer);
  callVoid(object, "resetNative", "()V");
  // For a C++ caller a lost peer arrives as a C++ exception, and nothing may stay pending in the
  // JVM beside it.
  EXPECT_THROW(nuvex::jni::findNative<SelfHostedPeer>(object), qzjni::JniException);
  EXPECT_EQ(pendingException(), "");
  env()->DeleteLocalRef(object);
}

TEST(HybridPeer, AnObjectWithoutALivePeerRaisesNullPointerException) {
  // Two ways to have no peer: `noData` never receives a HybridData, while `resetData` holds one
  // whose peer is already deleted. Both must end in the same exception.
  jobject noData = newObject(kPlainHost);
  jobject resetData = newObject(kPlainHost);
  jobject hybridData = nuvex::jni::attachNative(std::make_unique<BareHost>());
  setHybridData(resetData, hybridData);
  callVoid(hybridData, "resetNative", "()V");
  for (jobject host : {noData, resetData}) {
    callVoid(host, "setupImageSourceFacet", "(IIIIZ)V", 640, 480, 640, 0, JNI_FALSE);
    EXPECT_EQ(pendingException(), kNpe);
  }

  // Made with allocObject instead of newObject, so the provider has no peer for its native to
  // find.
  jobject provider = allocObject(kProviderImpl);
  jboolean ready = effects_test::callBoolean(provider, "isFaceTrackerReady");
  EXPECT_EQ(pendingException(), kNpe);
  // A native must return some value even when it raises, and here that is the zero value of its
  // type.
  EXPECT_EQ(ready, JNI_FALSE);
  for (jobject o : {noData, resetData, hybridData, provider}) env()->DeleteLocalRef(o);
}

TEST(HybridPeer, ResettingDeletesThePeerExactlyOnce) {
  // The counter is shared by the tests of this process, so each test that checks it starts it from
  // zero.
  CountingPeer::deleted = 0;
  jobject hybridData = nuvex::jni::attachNative(std::make_unique<CountingPeer>());
  EXPECT_TRUE(effects_test::callBoolean(hybridData, "isValid"));
  callVoid(hybridData, "resetNative", "()V");
  // The second reset finds no peer left and must do nothing. Deleting again would free the same
  // object twice.
  callVoid(hybridData, "resetNative", "()V");
  EXPECT_EQ(CountingPeer::deleted, 1);
  EXPECT_FALSE(effects_test::callBoolean(hybridData, "isValid"));
  env()->DeleteLocalRef(hybridData);
}

TEST(HybridPeer, CollectingTheHybridDataDeletesThePeer) {
  CountingPeer::deleted = 0;
  // Read before the HybridData is given up. Taken later, it might already include the deletion,
  // and the wait would then look for one more that never comes.
  const uint64_t seen = CountingPeer::deletions.count();
  // The local reference is dropped at once, so nothing on this side keeps the HybridData from
  // being collected.
  env()->DeleteLocalRef(nuvex::jni::attachNative(std::make_unique<CountingPeer>()));
  EXPECT_TRUE(collectUntil([&](std::chrono::milliseconds pause) {
    return CountingPeer::deletions.waitPast(seen, pause);
  }));
  // The wait proves at least one deletion, and this proves there was no second.
  EXPECT_EQ(CountingPeer::deleted, 1);
}

// NewObject of the test thread's environment (C++ callers reach it as
// NewObjectV), failing as when the heap is full.
const JNINativeInterface_* g_realFunctions = nullptr;
// Fails the way JNI does: a null result with the error pending. It works through g_realFunctions,
// which therefore has to be set before this function is put into a table.
jobject JNICALL newObjectOutOfMemory(JNIEnv* jniEnv, jclass, jmethodID, va_list) {
  jclass error = g_realFunctions->FindClass(jniEnv, "java/lang/OutOfMemoryError");
  g_realFunctions->ThrowNew(jniEnv, error, "Java heap space");
  g_realFunctions->DeleteLocalRef(jniEnv, error);
  return nullptr;
}

TEST(HybridPeer, ANewPeerIsDeletedWhenItsHybridDataCannotBeMade) {
  CountingPeer::deleted = 0;
  static JNINativeInterface_ failing;
  g_realFunctions = env()->functions;
  // The substitute starts as a full copy, so the functions other than NewObjectV keep working
  // while attachNative runs.
  failing = *g_realFunctions;
  failing.NewObjectV = &newObjectOutOfMemory;
  // The table pointer belongs to this thread's JNIEnv, so other threads keep the real functions.
  env()->functions = &failing;
  EXPECT_THROW(nuvex::jni::attachNative(std::make_unique<CountingPeer>()), qzjni::JniException);
  // EXPECT_THROW also catches an exception of another type, so this line is reached either way and
  // the real table is back before pendingException uses the environment.
  env()->functions = g_realFunctions;
  // The peer was handed over by unique_ptr, so the failing path inside attachNative has to delete
  // it. A count of 0 would mean a leak.
  EXPECT_EQ(CountingPeer::deleted, 1);
  EXPECT_EQ(pendingException(), "");
}

TEST(NativeEntry, TurnsNativeExceptionsIntoJavaExceptions) {
  jclass illegalState = effects_test::findClass("java/lang/IllegalStateException");
  const struct {
    const char* name;
    std::function<void()> fail;
    const char* expected;
  } cases[] = {
      {"Java exception",
       [&] {
         // Raised in Java first and then rethrown in C++, so the frame has to hand back the
         // original exception. Wrapping it would show up as a RuntimeException in the expected
         // text.
         env()->ThrowNew(illegalState, "from java");
         qzjni::throwPendingJniExceptionAsCppException();
       },
       "java.lang.IllegalStateException: from java"},
      {"std::exception", [] { throw std::runtime_error("boom"); },
       "java.lang.RuntimeException: boom"},
      {"bad_alloc", [] { throw std::bad_alloc(); },
       "java.lang.OutOfMemoryError: native allocation failed"},
      {"anything else", [] { throw 7; }, "java.lang.RuntimeException: unknown native exception"},
  };
  for (const auto& c : cases) {
    // The body fails before its return, so JNI_TRUE never comes out. The JNI_FALSE checked below
    // is the value that nativeEntry supplies itself after catching.
    jboolean result = nuvex::jni::nativeEntry(env(), [&]() -> jboolean {
      c.fail();
      return JNI_TRUE;
    });
    EXPECT_EQ(result, JNI_FALSE) << c.name;
    EXPECT_EQ(pendingException(), c.expected) << c.name;
  }
  env()->DeleteLocalRef(illegalState);
}

// JNI's own UTF functions use a modified UTF-8, and the cases pick texts where it differs from the
// standard. U+1F600 is the pair d83d de00 in UTF-16: modified UTF-8 writes two 3-byte groups, the
// standard the four bytes f0 9f 98 80. A zero character becomes c0 80 in the modified form but
// must stay one zero byte here. A lone surrogate has no standard encoding and turns into U+FFFD,
// the bytes ef bf bd.
TEST(JString, ConvertsToStandardUtf8) {
  const struct {
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"/data/models/mesh.bin", "/data/models/mesh.bin"},
      {u"caf\u00e9 \u20ac", "caf\xc3\xa9 \xe2\x82\xac"},
      {u"\U0001F600.model",
       "\xf0\x9f\x98\x80.model"},  // beyond the basic plane: one 4-byte sequence
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {std::u16string(1, char16_t(0xD800)), "\xef\xbf\xbd"},  // a lone surrogate
  };
  for (const auto& c : cases) {
    // Built from UTF-16 units with an explicit length, so the embedded zero does not end the
    // string and the lone surrogate enters it unchanged.
    jstring text = env()->NewString(reinterpret_cast<const jchar*>(c.text.data()),
                                    static_cast<jsize>(c.text.size()));
    EXPECT_EQ(qzjni::JString::toStdString(text), c.utf8);
    env()->DeleteLocalRef(text);
  }
}

// --- the host's frame natives --------------------------------------------------

struct CallLog {
  // One log serves both fakes of a test, so the order of its entries shows which provider was
  // called first.
  std::vector<std::string> calls;
};

// Records calls as text instead of tracking faces. The flag prints as 0 or 1, so the arguments 1,
// 2, 3, 90, true give "face setup 1 2 3 90 1".
struct FakeFaceProvider : FaceTrackerDataProviderAndroid {
  explicit FakeFaceProvider(CallLog& log) : log(log) {}
  void setupImageSourceFacet(int w, int h, int s, int d, bool f) override {
    log.calls.push_back("face setup " + std::to_string(w) + " " + std::to_string(h) + " " +
                        std::to_string(s) + " " + std::to_string(d) + " " + std::to_string(f));
  }
  void updateFrame(jbyteArray frame) override {
    // Thrown before the entry is written, so a failed update leaves no trace in the log.
    if (fail) throw std::runtime_error("provider failed");
    log.calls.push_back("face bytes " + std::to_string(jvmtest::env()->GetArrayLength(frame)));
  }
  void updateFrame(jobject, int count) override {
    log.calls.push_back("face buffer " + std::to_string(count));
  }
  // Borrowed from the test, which declares the log before the fakes so that it outlives them.
  CallLog& log;
  bool fail = false;
};

struct FakeFlowProvider : OpticalFlowDataProviderAndroid {
  explicit FakeFlowProvider(CallLog& log) : log(log) {}
  void setupImageSourceFacet(int w, int h, int s, int d, bool f) override {
    log.calls.push_back("flow setup " + std::to_string(w) + " " + std::to_string(h) + " " +
                        std::to_string(s) + " " + std::to_string(d) + " " + std::to_string(f));
  }
  void updateFrame(jbyteArray frame) override {
    log.calls.push_back("flow bytes " + std::to_string(jvmtest::env()->GetArrayLength(frame)));
  }
  // This overload gets the buffer without a byte count, unlike the face provider's, so the log can
  // only tell whether a buffer came through.
  void updateFrame(jobject buffer) override {
    log.calls.push_back(std::string("flow buffer") + (buffer ? "" : " null"));
  }
  CallLog& log;
};

// Overrides the two lookups that the frame natives depend on, so a test decides which providers
// they find. Both start out null, which is the case of a host without providers.
struct ProvidingHost : EffectServiceHostAndroid {
  FaceTrackerDataProviderAndroid* getFaceTrackingProviderAndroid() override { return face; }
  OpticalFlowDataProviderAndroid* getOpticalFlowDataProviderAndroid() override { return flow; }
  // Not owned. The tests point these at fakes on their own stack, which are gone by the time
  // TearDown deletes the host, so deleting the host must not touch them.
  FaceTrackerDataProviderAndroid* face = nullptr;
  OpticalFlowDataProviderAndroid* flow = nullptr;
};

class HostNatives : public testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<ProvidingHost>();
    // The HybridData owns the host from the attach on, and this pointer stays good until TearDown
    // resets it.
    host = owned.get();
    javaHost = newObject(kPlainHost);
    hybridData = nuvex::jni::attachNative(std::move(owned));
    setHybridData(javaHost, hybridData);
  }
  void TearDown() override {
    callVoid(hybridData, "resetNative", "()V");
    env()->DeleteLocalRef(hybridData);
    env()->DeleteLocalRef(javaHost);
  }
  // Sends one setup, one byte array and one direct buffer through the Java natives. The sizes are
  // arbitrary but distinct, so that each can be recognized in the log. It checks nothing itself
  // and leaves that to the test.
  void sendFrames() {
    callVoid(javaHost, "setupImageSourceFacet", "(IIIIZ)V", 1, 2, 3, 90, JNI_TRUE);
    jbyteArray bytes = env()->NewByteArray(5);
    callVoid(javaHost, "nativeUpdateFrame", "([B)V", bytes);
    env()->DeleteLocalRef(bytes);
    // A direct buffer refers to this memory without copying it, so the vector has to live until
    // the call is over.
    std::vector<uint8_t> memory(16);
    jobject buffer = env()->NewDirectByteBuffer(memory.data(), 16);
    callVoid(javaHost, "nativeUpdateFrame", "(Ljava/nio/ByteBuffer;I)V", buffer, 7);
    env()->DeleteLocalRef(buffer);
  }

  ProvidingHost* host = nullptr;
  jobject javaHost = nullptr;
  jobject hybridData = nullptr;
};

TEST_F(HostNatives, DoNothingWithoutProviders) {
  sendFrames();
  EXPECT_EQ(pendingException(), "");
}

TEST_F(HostNatives, ForwardToTheFaceProviderThenTheOpticalFlowProvider) {
  CallLog log;
  FakeFaceProvider face(log);
  FakeFlowProvider flow(log);
  host->face = &face;
  host->flow = &flow;
  sendFrames();
  EXPECT_EQ(pendingException(), "");
  // Each call reaches both providers before the next call is made, the face provider first. The 7
  // is the count passed from Java, not the buffer's capacity of 16.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"face setup 1 2 3 90 1", "flow setup 1 2 3 90 1",
                                                 "face bytes 5", "flow bytes 5", "face buffer 7",
                                                 "flow buffer"}));
}

TEST_F(HostNatives, AProviderExceptionBecomesAJavaException) {
  CallLog log;
  FakeFaceProvider face(log);
  FakeFlowProvider flow(log);
  face.fail = true;
  host->face = &face;
  host->flow = &flow;
  jbyteArray bytes = env()->NewByteArray(5);
  callVoid(javaHost, "nativeUpdateFrame", "([B)V", bytes);
  EXPECT_EQ(pendingException(), "java.lang.RuntimeException: provider failed");
  // An empty log shows two things: the face provider failed before recording, and the flow
  // provider was not called after it.
  EXPECT_TRUE(log.calls.empty());
  env()->DeleteLocalRef(bytes);
}

// --- the basic host and the provider natives -----------------------------------

std::shared_ptr<const Manifest> manifestWithFaces(bool faces) {
  Manifest::Flags flags;
  // The flag that decides in prepareServices: true asks for a provider, false has an existing one
  // destroyed.
  flags.faceTracking = faces;
  return std::make_shared<const Manifest>(flags);
}

class BasicHost : public testing::Test {
 protected:
  void SetUp() override {
    // The script's state is shared by the whole process, so it is reset on both sides of a test.
    nvx::script::reset();
    javaHost = newObject(kCountingHost);
    // Fatal, because the peer lookup on the next line needs a properly constructed Java host.
    ASSERT_EQ(pendingException(), "");
    host = nuvex::jni::findNative<EffectServiceHostAndroid>(javaHost);
  }
  void TearDown() override {
    // Closing deletes the native host, so `host` must not be used after this.
    callVoid(javaHost, "close", "()V");
    env()->DeleteLocalRef(javaHost);
    nvx::script::reset();
  }
  int creates() { return effects_test::intField(javaHost, "creates"); }
  int destroys() { return effects_test::intField(javaHost, "destroys"); }
  // Asks the Java host for its current provider, which is null when it has none. The caller owns
  // the local reference that comes back.
  jobject javaProvider() {
    jobject provider = env()->CallObjectMethod(
        javaHost, effects_test::method(javaHost, "provider",
                                       "()Lcom/halvard/optiframe/mediapipeline/dataproviders/"
                                       "facetracker/implementation/FaceTrackerDataProviderImpl;"));
    (void)env()->ExceptionCheck();
    return provider;
  }
  void stopEffect() { callVoid(javaHost, "stopEffect", "()V"); }

  // Initialises the provider and loads its models through its natives.
  jobject readyProvider() {
    host->prepareServices(manifestWithFaces(true));
    jobject provider = javaProvider();
    // Goes before any frame, because the host hands out no provider core until init has run.
    callVoid(provider, "init", "(III)V", 1000, 2000000, 1000000);
    jstring a = env()->NewStringUTF(models[0].c_str());
    jstring b = env()->NewStringUTF(models[1].c_str());
    jstring c = env()->NewStringUTF(models[2].c_str());
    callVoid(provider, "loadModels", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", a,
             b, c);
    for (jobject s : {a, b, c}) env()->DeleteLocalRef(s);
    // Not fatal, so the provider is returned even after a failed load. The caller has to delete
    // the reference in either case.
    EXPECT_EQ(pendingException(), "");
    return provider;
  }

  effects_test::ModelFiles models;
  jobject javaHost = nullptr;
  EffectServiceHostAndroid* host = nullptr;
};

TEST_F(BasicHost, CreatesTheProviderOnceAndDestroysItOnce) {
  // A stop before any create has nothing to destroy and must not call Java's destroy.
  stopEffect();
  EXPECT_EQ(destroys(), 0);
  host->prepareServices(manifestWithFaces(true));
  // The second request finds the provider already there and must leave it alone, so the count
  // below stays at 1.
  host->prepareServices(manifestWithFaces(true));
  EXPECT_EQ(creates(), 1);
  EXPECT_NE(host->getFaceTrackingProviderAndroid(), nullptr);
  stopEffect();
  stopEffect();
  EXPECT_EQ(pendingException(), "");
  EXPECT_EQ(destroys(), 1);
  EXPECT_EQ(host->getFaceTrackingProviderAndroid(), nullptr);

  // The counters run on from the first half, so one more create and one more destroy bring both to
  // 2.
  host->prepareServices(manifestWithFaces(true));
  host->prepareServices(manifestWithFaces(false));  // a manifest without faces destroys it
  EXPECT_EQ(creates(), 2);
  EXPECT_EQ(destroys(), 2);
}

TEST_F(BasicHost, HandsOutTheProviderCoreOnceTheProviderIsInitialised) {
  EXPECT_FALSE(host->getFaceTrackerDataProvider());
  host->prepareServices(manifestWithFaces(true));
  // The provider object exists by now, but its core comes only with init.
  EXPECT_FALSE(host->getFaceTrackerDataProvider());
  jobject provider = javaProvider();
  callVoid(provider, "init", "(III)V", 1000, 1000, 1000);
  auto* native = nuvex::jni::findNative<FaceTrackerDataProviderAndroid>(provider);
  EXPECT_EQ(host->getFaceTrackingProviderAndroid(), native);
  ASSERT_TRUE(host->getFaceTrackerDataProvider());
  // The two getters return pointers of different classes. The cast brings the second to the base
  // class of the first, so that addresses of the same subobject are compared.
  EXPECT_EQ(host->getFaceTrackerDataProvider().get(),
            static_cast<nuvex::dataprovider::FaceTrackerDataProvider*>(
                native->getFaceTrackerProvider().get()));
  env()->DeleteLocalRef(provider);
}

TEST_F(BasicHost, AFailedCreateLeavesNoProviderAndIsTriedAgain) {
  const struct {
    int mode;
    const char* expected;
  } cases[] = {
      {1, "java.lang.IllegalStateException: no provider today"},
      {2, kNpe},
      {3, kNpe},
  };
  for (const auto& c : cases) {
    // Each mode makes the Java side fail in another way. The host must come out of all three
    // without a provider and ready to be asked again.
    effects_test::setIntField(javaHost, "createMode", c.mode);
    try {
      host->prepareServices(manifestWithFaces(true));
      ADD_FAILURE() << "mode " << c.mode << " raised nothing";
    } catch (const qzjni::JniException& e) {
      EXPECT_STREQ(e.what(), c.expected) << "mode " << c.mode;
    }
    // The exception was carried over into C++, so none may be left pending to disturb the next JNI
    // call.
    EXPECT_EQ(pendingException(), "");
    EXPECT_EQ(host->getFaceTrackingProviderAndroid(), nullptr) << "mode " << c.mode;
  }
  effects_test::setIntField(javaHost, "createMode", 0);
  host->prepareServices(manifestWithFaces(true));
  // Three failed creates and the good one. A failure is not remembered: each prepare asks Java
  // again.
  EXPECT_EQ(creates(), 4);
  EXPECT_NE(host->getFaceTrackingProviderAndroid(), nullptr);
}

TEST_F(BasicHost, AFailedDestroyIsRaisedWithTheProviderAlreadyForgotten) {
  host->prepareServices(manifestWithFaces(true));
  effects_test::setBooleanField(javaHost, "throwOnDestroy", true);
  // Called on the C++ object rather than through Java, so the JniException itself can be seen.
  EXPECT_THROW(host->stopEffect(), qzjni::JniException);
  EXPECT_EQ(host->getFaceTrackingProviderAndroid(), nullptr);
  // Java would still throw on a destroy, so a quiet second stop shows that the provider was
  // forgotten before the first attempt failed.
  stopEffect();
  EXPECT_EQ(pendingException(), "");
  EXPECT_EQ(destroys(), 1);
}

// Set when a provider create or destroy of the basic host finds another
// thread making the Java calls and leaves its request to it.
effects_test::Latch* g_lifecycleHandOffs = nullptr;
// The hook is a plain function without captured state, so it finds its latch through the global.
// With no latch set it does nothing.
void lifecycleHandsOff() {
  if (g_lifecycleHandOffs) g_lifecycleHandOffs->set();
}

TEST_F(BasicHost, AnEffectPreparedWhileTheProviderIsDestroyedKeepsALiveProvider) {
  host->prepareServices(manifestWithFaces(true));
  // While Java destroys the provider (stopEffect), the engine prepares the
  // next effect, with face tracking, on its own thread.
  effects_test::Latch handedOff;
  effects_test::Latch engineReturned;
  g_lifecycleHandOffs = &handedOff;
  nuvex::services::android::setLifecycleHandOffHookForTesting(&lifecycleHandsOff);
  std::unique_ptr<effects_test::AttachedThread> engine;
  // Runs on the stopping thread from inside Java's destroy. It starts the engine thread there and
  // holds the destroy open until that thread has returned, which forces the overlap on every run
  // instead of leaving it to timing.
  const std::function<void()> duringDestroy = [&] {
    engine = std::make_unique<effects_test::AttachedThread>([&](JNIEnv*) {
      try {
        host->prepareServices(manifestWithFaces(true));
      } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the process. Caught here it becomes a
        // test failure, and the latch below is still set, so the stopping thread does not wait in
        // vain.
        ADD_FAILURE() << "prepareServices threw " << e.what();
      }
      engineReturned.set();
    });
    // The engine's create neither waits for this destroy nor runs inside
    // it: it leaves its request to this thread and returns.
    EXPECT_TRUE(handedOff.wait()) << "the engine's create did not hand off";
    EXPECT_TRUE(engineReturned.wait()) << "the engine's prepare waited for the destroy";
    // The request is only noted at this point. A provider here would mean that it was created
    // while the old one was still being destroyed.
    EXPECT_EQ(host->getFaceTrackingProviderAndroid(), nullptr)
        << "the create ran inside the destroy";
  };
  jobject hook = effects_test::nativeRunnable(&duringDestroy);
  effects_test::setObjectField(javaHost, "duringDestroy", "Ljava/lang/Runnable;", hook);
  // Returns only after the destroy, and with it duringDestroy, has finished and the request left
  // behind has been carried out.
  stopEffect();
  engine->join();
  // Removed before the latches go out of scope, since the hook would otherwise reach a dead one.
  nuvex::services::android::setLifecycleHandOffHookForTesting(nullptr);
  g_lifecycleHandOffs = nullptr;
  EXPECT_EQ(pendingException(), "");
  // The stopping thread made the create that the engine asked for.
  EXPECT_EQ(creates(), 2);
  EXPECT_EQ(destroys(), 1);
  jobject provider = javaProvider();
  ASSERT_NE(provider, nullptr) << "the host kept a provider that Java released";
  // Java and C++ must agree on the provider. A host that still pointed at the destroyed one would
  // differ here.
  EXPECT_EQ(host->getFaceTrackingProviderAndroid(),
            nuvex::jni::findNative<FaceTrackerDataProviderAndroid>(provider));
  // The runnable was made from the address of a local function object. Clearing the field keeps a
  // destroy during TearDown from calling it after this test has returned.
  effects_test::setObjectField(javaHost, "duringDestroy", "Ljava/lang/Runnable;", nullptr);
  env()->DeleteLocalRef(provider);
  env()->DeleteLocalRef(hook);
}

TEST(BasicHostLifetime, ClosingTheHostLetsItsJavaPeerBeCollected) {
  JNIEnv* e = env();
  jobject javaHost = newObject(kCountingHost);
  jclass queueClass = effects_test::findClass("java/lang/ref/ReferenceQueue");
  jobject queue = e->NewObject(queueClass, e->GetMethodID(queueClass, "<init>", "()V"));
  jclass weakClass = effects_test::findClass("java/lang/ref/WeakReference");
  // The weak reference has to stay reachable itself, as the collector does not queue one that was
  // lost too. That is why `weak` is deleted at the very end.
  jobject weak = e->NewObject(
      weakClass,
      e->GetMethodID(weakClass, "<init>", "(Ljava/lang/Object;Ljava/lang/ref/ReferenceQueue;)V"),
      javaHost, queue);
  ASSERT_EQ(pendingException(), "");
  jmethodID remove = e->GetMethodID(queueClass, "remove", "(J)Ljava/lang/ref/Reference;");
  callVoid(javaHost, "close", "()V");  // deletes the native host and its reference to the peer
  e->DeleteLocalRef(javaHost);
  // The weak reference is queued once the collector has found the peer lost.
  EXPECT_TRUE(collectUntil([&](std::chrono::milliseconds pause) {
    // Waits at most the given pause for a queued reference and returns null if none came. The
    // pause must not be 0, which would wait without limit.
    jobject queued = e->CallObjectMethod(queue, remove, static_cast<jlong>(pause.count()));
    if (e->ExceptionCheck()) e->ExceptionClear();
    if (!queued) return false;
    e->DeleteLocalRef(queued);
    return true;
  }));
  for (jobject o : {weak, queue, static_cast<jobject>(weakClass), static_cast<jobject>(queueClass)})
    e->DeleteLocalRef(o);
}

TEST_F(BasicHost, StopEffectWithoutHybridDataRaisesNullPointerException) {
  jobject bare = allocObject(kCountingHost);
  callVoid(bare, "stopEffect", "()V");
  EXPECT_EQ(pendingException(), kNpe);
  env()->DeleteLocalRef(bare);
}

// A 640x480 frame (Y plane, plus chroma when `yuv`), dark but for a bright
// 64x64 square with its top left corner at (x, y).
jbyteArray brightSquare(int x, int y, bool yuv) {
  // The plane sizes come out exact: 640 * 480 * 2 / 2 is 307200 bytes for Y alone, and 640 * 480 *
  // 3 / 2 is 460800 with chroma. The square is written without bounds checks, so x may be at most
  // 576 and y at most 416.
  std::vector<jbyte> bytes(640 * 480 * (yuv ? 3 : 2) / 2, 16);
  for (int row = y; row < y + 64; ++row) {
    for (int col = x; col < x + 64; ++col)
      bytes[static_cast<size_t>(row * 640 + col)] = static_cast<jbyte>(235);
  }
  jbyteArray array = env()->NewByteArray(static_cast<jsize>(bytes.size()));
  env()->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), bytes.data());
  return array;
}

std::vector<nuvex::tracking::FaceVO> latestFaces(EffectServiceHostAndroid* host) {
  auto core = host->getFaceTrackerDataProvider();
  EXPECT_TRUE(core);
  // The failed check above is already recorded, and an empty list makes the caller's own size
  // check stop the test before it reads a face.
  if (!core) return {};
  auto pending = core->getLatestResult();
  EXPECT_TRUE(pending);
  // Bounded, so a tracker that never answers fails the test instead of hanging it.
  if (!pending ||
      pending->future.wait_for(effects_test::kHungTestBound) != std::future_status::ready)
    return {};
  return pending->future.get();
}

TEST_F(BasicHost, CameraFramesFromJavaComeBackAsFaceRecords) {
  jobject provider = readyProvider();
  host->getFaceTrackingProviderAndroid()->setFieldOfView(1.0f);
  callVoid(javaHost, "setupImageSourceFacet", "(IIIIZ)V", 640, 480, 640, 90, JNI_FALSE);
  jbyteArray frame = brightSquare(96, 64, false);
  callVoid(javaHost, "nativeUpdateFrame", "([B)V", frame);
  EXPECT_EQ(pendingException(), "");
  std::vector<nuvex::tracking::FaceVO> faces = latestFaces(host);
  ASSERT_EQ(faces.size(), 1u);
  // Turned upright (a quarter turn clockwise) the square spans x 352..415, y 96..159.
  EXPECT_GE(faces[0].transform[12], 352);
  EXPECT_LE(faces[0].transform[12], 416);
  EXPECT_GE(faces[0].transform[13], 96);
  EXPECT_LE(faces[0].transform[13], 160);
  // Averaged over the whole frame, even the square would not be enough: (303104 * 16 + 4096 * 235)
  // / 307200 is about 19, or 0.07 of 255. More than 0.2 needs a measurement around the face.
  EXPECT_GT(faces[0].brightness, 0.2f);  // a dark frame alone averages 16/255
  const std::vector<float> calibration = nvx::script::record().calibration;
  ASSERT_EQ(calibration.size(), 4u);
  // Half of the 640 pixel side divided by the tangent of half the field of view: 320 / tan(0.5) =
  // 585.76.
  EXPECT_NEAR(calibration[0], 585.76, 0.01);
  env()->DeleteLocalRef(frame);
  env()->DeleteLocalRef(provider);
}

TEST_F(BasicHost, ADirectBufferFrameIsCheckedAgainstItsCapacity) {
  jobject provider = readyProvider();
  FaceTrackerDataProviderAndroid* native = host->getFaceTrackingProviderAndroid();
  // Set up once for the three cases, so the last one also shows that refused frames leave the
  // setup in force.
  callVoid(javaHost, "setupImageSourceFacet", "(IIIIZ)V", 64, 48, 64, 0, JNI_FALSE);
  std::vector<uint8_t> memory(64 * 48, 200);
  const struct {
    const char* name;
    bool direct;
    int capacity, count;
    const char* exception;
  } cases[] = {
      {"count beyond the capacity", true, 64 * 48 - 1, 64 * 48,
       "java.lang.IllegalArgumentException: frame byte count exceeds the buffer capacity"},
      {"heap buffer", false, 64 * 48, 64 * 48,
       "java.lang.IllegalArgumentException: buffer is not a direct byte buffer"},
      {"whole frame", true, 64 * 48, 64 * 48, ""},
  };
  for (const auto& c : cases) {
    jobject buffer;
    if (c.direct) {
      // In the first case the buffer admits to 3071 bytes while 3072 are asked for, one too many.
      // The memory behind it has the full 3072 in each case.
      buffer = env()->NewDirectByteBuffer(memory.data(), c.capacity);
    } else {
      jclass byteBuffer = effects_test::findClass("java/nio/ByteBuffer");
      // ByteBuffer.allocate puts its bytes on the Java heap, where JNI has no direct address to
      // give.
      buffer = env()->CallStaticObjectMethod(
          byteBuffer, env()->GetStaticMethodID(byteBuffer, "allocate", "(I)Ljava/nio/ByteBuffer;"),
          c.capacity);
      (void)env()->ExceptionCheck();
      env()->DeleteLocalRef(byteBuffer);
    }
    callVoid(javaHost, "nativeUpdateFrame", "(Ljava/nio/ByteBuffer;I)V", buffer, c.count);
    EXPECT_EQ(pendingException(), c.exception) << c.name;
    // The accepted frame comes last, so image data left over from it cannot hide a wrongly
    // accepted one.
    EXPECT_EQ(native->hasImageData(), c.exception[0] == '\0') << c.name;
    env()->DeleteLocalRef(buffer);
  }
  env()->DeleteLocalRef(provider);
}

TEST_F(BasicHost, ABadSizeFromJavaIsReportedOnceAndDropped) {
  jobject provider = readyProvider();
  effects_test::SoftErrors errors;
  callVoid(javaHost, "setupImageSourceFacet", "(IIIIZ)V", 640, 480, 640, 0, JNI_FALSE);
  // The setup describes a Y plane of 307200 bytes, so 1000 cannot hold a frame.
  jbyteArray small = env()->NewByteArray(1000);
  callVoid(javaHost, "nativeUpdateFrame", "([B)V", small);
  // The same mistake again. It has to be dropped like the first but without a second report, or a
  // camera would flood the log at its frame rate.
  callVoid(javaHost, "nativeUpdateFrame", "([B)V", small);
  EXPECT_EQ(pendingException(), "");
  EXPECT_EQ(errors.count(), 1u);
  EXPECT_FALSE(host->getFaceTrackingProviderAndroid()->hasImageData());
  env()->DeleteLocalRef(small);
  env()->DeleteLocalRef(provider);
}

// The array functions of the test thread's environment, recorded; the VM's
// answer to GetByteArrayElements can be replaced by null (out of memory).
struct ArrayElementCalls {
  // The state is static because a JNI function table holds plain function pointers, which carry no
  // object with them.
  static const JNINativeInterface_* real;
  static bool answerNull;
  static int gets, releases, releasesWithoutCopyBack;
  static jbyte* JNICALL get(JNIEnv* jniEnv, jbyteArray array, jboolean* isCopy) {
    ++gets;
    return answerNull ? nullptr : real->GetByteArrayElements(jniEnv, array, isCopy);
  }
  static void JNICALL release(JNIEnv* jniEnv, jbyteArray array, jbyte* elements, jint mode) {
    ++releases;
    // JNI_ABORT frees the elements without writing them back. The frame is only read, so copying
    // back would be wasted work and could overwrite what Java has since put in the array.
    if (mode == JNI_ABORT) ++releasesWithoutCopyBack;
    real->ReleaseByteArrayElements(jniEnv, array, elements, mode);
  }
};
const JNINativeInterface_* ArrayElementCalls::real = nullptr;
bool ArrayElementCalls::answerNull = false;
int ArrayElementCalls::gets = 0;
int ArrayElementCalls::releases = 0;
int ArrayElementCalls::releasesWithoutCopyBack = 0;

TEST_F(BasicHost, ByteArrayElementsAreReleasedWithoutCopyBackAndMissingOnesDropTheFrame) {
  jobject provider = readyProvider();
  FaceTrackerDataProviderAndroid* native = host->getFaceTrackingProviderAndroid();
  effects_test::SoftErrors errors;
  const struct {
    const char* name;
    int size;
    bool answerNull;
    // Null elements must not be released, so the first case expects 0. A frame refused for its
    // size was still obtained, and so has to be released like a good one.
    int releases;
    bool taken;
  } cases[] = {
      {"no elements", 640 * 480, true, 0, false},
      {"bad size", 1000, false, 1, false},
      {"Y plane", 640 * 480, false, 1, true},
  };
  for (const auto& c : cases) {
    callVoid(javaHost, "setupImageSourceFacet", "(IIIIZ)V", 640, 480, 640, 0, JNI_FALSE);
    jbyteArray frame = env()->NewByteArray(c.size);
    static JNINativeInterface_ recording;
    // The real table is back in place at the end of each round, so this never picks up the
    // recording one and the recorders cannot end up calling themselves.
    ArrayElementCalls::real = env()->functions;
    recording = *ArrayElementCalls::real;
    recording.GetByteArrayElements = &ArrayElementCalls::get;
    recording.ReleaseByteArrayElements = &ArrayElementCalls::release;
    ArrayElementCalls::answerNull = c.answerNull;
    ArrayElementCalls::gets = ArrayElementCalls::releases =
        ArrayElementCalls::releasesWithoutCopyBack = 0;
    env()->functions = &recording;
    callVoid(javaHost, "nativeUpdateFrame", "([B)V", frame);
    // Restored before the checks, so that the JNI calls made from here on are no longer recorded.
    env()->functions = ArrayElementCalls::real;
    EXPECT_EQ(pendingException(), "") << c.name;
    EXPECT_EQ(ArrayElementCalls::gets, 1) << c.name;
    EXPECT_EQ(ArrayElementCalls::releases, c.releases) << c.name;
    EXPECT_EQ(ArrayElementCalls::releasesWithoutCopyBack, c.releases) << c.name;
    EXPECT_EQ(native->hasImageData(), c.taken) << c.name;
    env()->DeleteLocalRef(frame);
  }
  EXPECT_EQ(errors.count(), 1u);  // the bad size only
  env()->DeleteLocalRef(provider);
}

TEST_F(BasicHost, AModelLoadFailureReachesJava) {
  host->prepareServices(manifestWithFaces(true));
  jobject provider = javaProvider();
  jstring missing = env()->NewStringUTF(models.missing().c_str());
  callVoid(provider, "loadModels", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           missing, missing, missing);
  EXPECT_EQ(pendingException(),
            "java.lang.RuntimeException: cannot read model file " + models.missing());
  // The first name is the same unreadable path as before, yet the result is a
  // NullPointerException: the null name is noticed before any file is opened.
  callVoid(provider, "loadModels", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           missing, nullptr, missing);
  EXPECT_EQ(pendingException(), kNpe);
  EXPECT_EQ(effects_test::callBoolean(provider, "isFaceTrackerReady"), JNI_FALSE);
  // After a failed load the remaining natives must still work without raising, including the
  // release of models that were never loaded.
  callVoid(provider, "setStillImageCapture", "(Z)V", JNI_TRUE);
  callVoid(provider, "releaseModels", "()V");
  callVoid(provider, "destroy", "()V");
  EXPECT_EQ(pendingException(), "");
  env()->DeleteLocalRef(missing);
  env()->DeleteLocalRef(provider);
}

TEST_F(BasicHost, FramesKeepArrivingWhileEffectsStartAndStop) {
  std::atomic<bool> stop{false};
  effects_test::Progress sent;
  // Local references are valid only on the thread that made them, so the camera thread needs a
  // global one.
  jobject sharedHost = env()->NewGlobalRef(javaHost);
  std::thread camera([&] {
    JNIEnv* cameraEnv = nullptr;
    // A native thread has no JNIEnv until it is attached, and it has to detach again before it
    // ends.
    jvmtest::vm()->AttachCurrentThread(reinterpret_cast<void**>(&cameraEnv), nullptr);
    jbyteArray frame = cameraEnv->NewByteArray(64 * 48);
    jclass cls = cameraEnv->GetObjectClass(sharedHost);
    jmethodID setup = cameraEnv->GetMethodID(cls, "setupImageSourceFacet", "(IIIIZ)V");
    jmethodID update = cameraEnv->GetMethodID(cls, "nativeUpdateFrame", "([B)V");
    while (!stop) {
      // Repeated for each frame because the provider is replaced with every effect, and a new one
      // knows nothing of an earlier setup.
      cameraEnv->CallVoidMethod(sharedHost, setup, 64, 48, 64, 0, JNI_FALSE);
      // Whatever a call raises is dropped so that the frames keep coming. The test is about the
      // two threads getting along, not about single frames.
      if (cameraEnv->ExceptionCheck()) cameraEnv->ExceptionClear();
      cameraEnv->CallVoidMethod(sharedHost, update, frame);
      if (cameraEnv->ExceptionCheck()) cameraEnv->ExceptionClear();
      sent.advance();
    }
    cameraEnv->DeleteLocalRef(cls);
    cameraEnv->DeleteLocalRef(frame);
    jvmtest::vm()->DetachCurrentThread();
  });
  for (int i = 0; i < 30; ++i) {
    jobject provider = readyProvider();
    env()->DeleteLocalRef(provider);
    // Two more frames sent: a whole one went to the running effect.
    EXPECT_TRUE(sent.waitPast(sent.count() + 1));
    stopEffect();
  }
  stop = true;
  // The camera thread uses `sharedHost`, `stop` and `sent`, so it has to be finished before the
  // global reference is deleted and the locals go away.
  camera.join();
  env()->DeleteGlobalRef(sharedHost);
  EXPECT_EQ(pendingException(), "");
  EXPECT_GT(sent.count(), 0u);
  // One destroy for each of the 30 stops: none was lost and none was made twice while frames were
  // arriving.
  EXPECT_EQ(destroys(), 30);
}

}  // namespace
