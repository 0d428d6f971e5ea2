// Closing and stopping the basic host while its natives and their Java
// callbacks run, on the same thread and on others: no close, reset or
// lifecycle native waits for another thread's native or callback, no lock is
// held across a call into Java, and the last native to finish on a closed
// host deletes it. Each test runs under a watchdog that ends the process
// with a dump of every Java thread if it hangs.
#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/basic_effect_service_host.h"
#include "effect_natives.h"
#include "effects/effect_service_host_android.h"
#include "effects/hybrid.h"
#include "jvm_support.h"
#include "jvmtest.h"
#include "nuvex/manifest/manifest.h"
#include "test_support.h"
#include "watchdog.h"

namespace {

using effects_test::AttachedThread;
using effects_test::callVoid;
using effects_test::kNpe;
using effects_test::Latch;
using effects_test::pendingException;
using nuvex::services::android::BasicEffectServiceHost;

const auto* const g_registered =
    testing::AddGlobalTestEnvironment(new effects_test::RegisterEffectNatives);
const bool g_watched = effects_test::watchEveryTest();

JNIEnv* env() { return jvmtest::env(); }

std::shared_ptr<const nuvex::manifest::Manifest> faceTracking() {
  nuvex::manifest::Manifest::Flags flags;
  flags.faceTracking = true;
  return std::make_shared<const nuvex::manifest::Manifest>(flags);
}

// A basic host that counts its deletions and the calls of its last destroy
// operation (stopEffect's last step).
struct CountedHost : BasicEffectServiceHost {
  using BasicEffectServiceHost::BasicEffectServiceHost;
  ~CountedHost() override { deletions.advance(); }
  void destroyInstructionService() override { lastDestroys.advance(); }
  static effects_test::Progress deletions;
  static effects_test::Progress lastDestroys;
};
effects_test::Progress CountedHost::deletions;
effects_test::Progress CountedHost::lastDestroys;

// A Java CountingHost whose native host is a CountedHost; every reference is
// global, so that any thread may use it.
class HostLifecycle : public testing::Test {
 protected:
  void SetUp() override {
    JNIEnv* e = env();
    jobject local = effects_test::newObject("com/halvard/effects/testing/CountingHost");
    callVoid(local, "close", "()V");  // the plain host its constructor made
    auto owned = std::make_unique<CountedHost>(local);
    host = owned.get();
    jobject data = nuvex::jni::attachNative(std::move(owned));
    effects_test::setObjectField(local, "mHybridData", "Lcom/halvard/jni/HybridData;", data);
    javaHost = e->NewGlobalRef(local);
    hybridData = e->NewGlobalRef(data);
    e->DeleteLocalRef(data);
    e->DeleteLocalRef(local);
    ASSERT_EQ(pendingException(), "");
    deletionsBefore = CountedHost::deletions.count();
  }
  void TearDown() override {
    for (const char* hook : {"duringDestroy", "duringCreate"}) {
      effects_test::setObjectField(javaHost, hook, "Ljava/lang/Runnable;", nullptr);
    }
    callVoid(javaHost, "close", "()V");  // a test that failed early left it open
    EXPECT_EQ(pendingException(), "");
    for (jobject& ref : hooks) env()->DeleteLocalRef(ref);
    env()->DeleteGlobalRef(hybridData);
    env()->DeleteGlobalRef(javaHost);
  }

  // Runs `body` at the start of every Java create or destroy of the provider.
  void during(const char* hook, const std::function<void()>* body) {
    hooks.push_back(effects_test::nativeRunnable(body));
    effects_test::setObjectField(javaHost, hook, "Ljava/lang/Runnable;", hooks.back());
  }
  bool hostDeleted() { return CountedHost::deletions.count() != deletionsBefore; }
  bool deletionPending() {
    return qzjni::peerDeletionPending(static_cast<qzjni::HybridBase*>(host));
  }
  int creates() { return effects_test::intField(javaHost, "creates"); }
  int destroys() { return effects_test::intField(javaHost, "destroys"); }
  // A Java object for a test's monitor (a global reference).
  jobject newMonitor() {
    jobject local = effects_test::newObject("java/lang/Object");
    jobject global = env()->NewGlobalRef(local);
    env()->DeleteLocalRef(local);
    return global;
  }
  // After the close: the host went exactly once, when its last native
  // returned, and a native called now finds no peer.
  void expectClosedByItsLastNative() {
    EXPECT_EQ(CountedHost::deletions.count(), deletionsBefore + 1);
    callVoid(javaHost, "stopEffect", "()V");
    EXPECT_EQ(pendingException(), kNpe);
  }

  CountedHost* host = nullptr;
  jobject javaHost = nullptr;
  jobject hybridData = nullptr;
  std::vector<jobject> hooks;
  uint64_t deletionsBefore = 0;
};

// What a callback of stopEffect does to its own host while the native runs.
struct InsideStop {
  const char* name;
  bool otherThreadCloses;  // another thread closes first, and its close must return
  bool closes;             // the callback closes the host; else it asks isValid()
};

class CloseDuringStop : public HostLifecycle, public testing::WithParamInterface<InsideStop> {};

TEST_P(CloseDuringStop, ReturnsAtOnceAndTheNativeDeletesTheHostAsItEnds) {
  const InsideStop& c = GetParam();
  host->prepareServices(faceTracking());  // so that stopEffect calls Java's destroy
  std::unique_ptr<AttachedThread> closer;
  Latch otherClosed;
  jboolean validInside = JNI_TRUE;
  const std::function<void()> inside = [&] {
    if (c.otherThreadCloses) {
      closer = std::make_unique<AttachedThread>([&](JNIEnv*) {
        callVoid(javaHost, "close", "()V");
        otherClosed.set();
      });
      EXPECT_TRUE(otherClosed.wait()) << "a close waited for the running stopEffect";
    }
    if (c.closes) {
      callVoid(javaHost, "close", "()V");
    } else {
      validInside = effects_test::callBoolean(hybridData, "isValid");
    }
    EXPECT_EQ(pendingException(), "");
    EXPECT_FALSE(hostDeleted()) << "the host was deleted under its running native";
    EXPECT_TRUE(deletionPending());
  };
  during("duringDestroy", &inside);
  const uint64_t lastDestroys = CountedHost::lastDestroys.count();
  callVoid(javaHost, "stopEffect", "()V");
  EXPECT_EQ(pendingException(), "");
  if (closer) closer->join();
  EXPECT_EQ(CountedHost::lastDestroys.count(), lastDestroys + 1)
      << "stopEffect did not finish on its closed host";
  if (!c.closes) {
    EXPECT_EQ(validInside, JNI_FALSE);
  }
  EXPECT_EQ(destroys(), 1);
  expectClosedByItsLastNative();
}

INSTANTIATE_TEST_SUITE_P(HostLifecycle, CloseDuringStop,
                         testing::Values(InsideStop{"SecondCloseFromTheCallback", true, true},
                                         InsideStop{"IsValidFromTheCallback", true, false},
                                         InsideStop{"TheCallbackClosesItsOwnHost", false, true}),
                         [](const testing::TestParamInfo<InsideStop>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(HostLifecycle, ACloseByAThreadHoldingAMonitorTheCallbackTakesReturns) {
  host->prepareServices(faceTracking());
  jobject monitor = newMonitor();
  Latch closerHolds, callbackRuns, closeReturned;
  AttachedThread closer([&](JNIEnv* e) {
    e->MonitorEnter(monitor);
    closerHolds.set();
    EXPECT_TRUE(callbackRuns.wait());
    callVoid(javaHost, "close", "()V");  // the app closes under its own lock
    closeReturned.set();
    e->MonitorExit(monitor);
  });
  ASSERT_TRUE(closerHolds.wait());
  const std::function<void()> inside = [&] {
    callbackRuns.set();
    env()->MonitorEnter(monitor);  // the listener takes the app's lock
    EXPECT_TRUE(closeReturned.wait());
    EXPECT_FALSE(hostDeleted());
    env()->MonitorExit(monitor);
  };
  during("duringDestroy", &inside);
  callVoid(javaHost, "stopEffect", "()V");
  closer.join();
  EXPECT_EQ(pendingException(), "");
  expectClosedByItsLastNative();
  env()->DeleteGlobalRef(monitor);
}

TEST_F(HostLifecycle, StopEffectByAThreadHoldingAMonitorACreateCallbackTakesReturns) {
  jobject monitor = newMonitor();
  Latch createRuns;
  const std::function<void()> inside = [&] {
    createRuns.set();
    env()->MonitorEnter(monitor);
    env()->MonitorExit(monitor);
  };
  during("duringCreate", &inside);
  env()->MonitorEnter(monitor);  // the app's thread holds its lock...
  AttachedThread engine([&](JNIEnv*) {
    try {
      host->prepareServices(faceTracking());  // ...which the create callback needs
    } catch (const std::exception& e) {
      ADD_FAILURE() << "prepareServices threw " << e.what();
    }
  });
  EXPECT_TRUE(createRuns.wait());
  callVoid(javaHost, "stopEffect", "()V");  // ...and stops the effect
  EXPECT_EQ(pendingException(), "");
  env()->MonitorExit(monitor);
  engine.join();
  // The stop came after the create: the engine's thread, which was making
  // the Java calls, destroyed the provider it had just made.
  EXPECT_EQ(creates(), 1);
  EXPECT_EQ(destroys(), 1);
  EXPECT_EQ(host->getFaceTrackingProviderAndroid(), nullptr);
  env()->DeleteGlobalRef(monitor);
}

// Counts its deletions; never registered as a peer.
struct Unattached : qzjni::HybridBase {
  ~Unattached() override { ++deleted; }
  static int deleted;
};
int Unattached::deleted = 0;

TEST_F(HostLifecycle, DeleteNativeRefusesAStaleOrUnknownAddressAndLogsIt) {
  JNIEnv* e = env();
  auto unknown = std::make_unique<Unattached>();
  Unattached::deleted = 0;
  jobject destructor = e->GetObjectField(hybridData, qzjni::HybridData::destructorField());
  const jlong stale = e->GetLongField(destructor, qzjni::HybridData::nativePointerField());
  callVoid(javaHost, "close", "()V");
  ASSERT_TRUE(hostDeleted());

  jclass destructorClass = effects_test::findClass("com/halvard/jni/HybridData$Destructor");
  jmethodID deleteNative = e->GetStaticMethodID(destructorClass, "deleteNative", "(J)V");
  ASSERT_NE(deleteNative, nullptr);
  const struct {
    const char* name;
    jlong address;
  } cases[] = {
      {"a closed host's address", stale},
      {"an address never attached", static_cast<jlong>(reinterpret_cast<intptr_t>(
                                        static_cast<qzjni::HybridBase*>(unknown.get())))},
  };
  for (const auto& c : cases) {
    effects_test::AndroidLog log;
    e->CallStaticVoidMethod(destructorClass, deleteNative, c.address);
    EXPECT_EQ(pendingException(), "") << c.name;
    EXPECT_EQ(CountedHost::deletions.count(), deletionsBefore + 1) << c.name;
    EXPECT_EQ(Unattached::deleted, 0) << c.name;
    const std::vector<effects_test::AndroidLine> lines = log.linesOf("qzjni");
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].priority, ANDROID_LOG_ERROR) << c.name;
    EXPECT_NE(lines[0].message.find("refused: no live peer has that address"), std::string::npos)
        << c.name << ": " << lines[0].message;
  }
  e->DeleteLocalRef(destructorClass);
  e->DeleteLocalRef(destructor);
}

}  // namespace
