// The registry that keeps a native peer alive while natives run on it.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "qzjni/qzjni.h"

namespace {

using qzjni::PeerUse;

// A peer that counts its deletions and the work done on it. `work` is a
// plain field: a use that overlapped the deletion is a data race (and, after
// the delete, a use of freed memory) that the sanitizers report.
struct Peer : qzjni::HybridBase {
  explicit Peer(std::atomic<int>* deletions) : deletions(deletions) {}
  ~Peer() override {
    work = -1;
    if (onDelete) onDelete();
    deletions->fetch_add(1);
  }
  std::atomic<int>* deletions;
  std::function<void()> onDelete;
  int work = 0;
};

// A one-shot event: set once, waited on by any number of threads.
class Latch {
 public:
  void set() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = true;
    changed_.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return set_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

TEST(PeerRegistry, DeletionReturnsAtOnceAndTheLastUseOfAnotherThreadDeletes) {
  std::atomic<int> deletions{0};
  auto* peer = new Peer(&deletions);
  const uint64_t serial = qzjni::registerPeer(peer);

  Latch inUse, finish;
  std::thread::id deletedOn;
  peer->onDelete = [&] { deletedOn = std::this_thread::get_id(); };
  std::thread native([&] {
    PeerUse use = qzjni::usePeer(peer, serial);
    ASSERT_TRUE(use);
    inUse.set();
    finish.wait();
    peer->work = 1;  // still alive: the deletion was left to this use
  });
  inUse.wait();
  EXPECT_TRUE(qzjni::deletePeer(peer));  // returns while the other thread still uses the peer
  EXPECT_EQ(deletions, 0);
  EXPECT_TRUE(qzjni::peerDeletionPending(peer));
  EXPECT_FALSE(qzjni::usePeer(peer, serial)) << "a use given out while the peer is going";
  EXPECT_FALSE(qzjni::usePeer([&]() -> qzjni::HybridBase* { return peer; }));
  const std::thread::id nativeId = native.get_id();
  finish.set();
  native.join();
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(deletedOn, nativeId) << "the last use did not delete the peer";
}

TEST(PeerRegistry, AThreadThatDeletesAPeerItUsesLeavesTheDeleteToItsLastUse) {
  std::atomic<int> deletions{0};
  auto* peer = new Peer(&deletions);
  const uint64_t serial = qzjni::registerPeer(peer);
  PeerUse outer = qzjni::usePeer(peer, serial);
  PeerUse inner = qzjni::usePeer(peer, serial);
  ASSERT_TRUE(outer);
  ASSERT_TRUE(inner);

  // A native that resets its own object: must not wait for itself.
  EXPECT_TRUE(qzjni::deletePeer(peer));
  EXPECT_EQ(deletions, 0);
  EXPECT_TRUE(qzjni::peerDeletionPending(peer));
  EXPECT_FALSE(qzjni::deletePeer(peer));  // a second reset leaves it to the first
  inner.reset();
  EXPECT_EQ(deletions, 0);
  peer->work = 2;
  outer.reset();
  EXPECT_EQ(deletions, 1);
}

TEST(PeerRegistry, GivesUsesOnlyOfTheLivePeerOfTheirRegistration) {
  std::atomic<int> deletions{0};
  auto* peer = new Peer(&deletions);
  Peer unregistered(&deletions);
  const uint64_t serial = qzjni::registerPeer(peer);
  EXPECT_EQ(qzjni::registerPeer(peer), serial) << "a second registration keeps the first number";

  const struct {
    const char* name;
    qzjni::HybridBase* peer;
    uint64_t serial;
    bool given;
  } cases[] = {
      {"the live peer, its serial", peer, serial, true},
      {"the live peer, another serial", peer, serial + 1, false},
      {"no peer", nullptr, serial, false},
      {"an address never registered", &unregistered, 0, false},
  };
  for (const auto& c : cases) {
    PeerUse use = qzjni::usePeer(c.peer, c.serial);
    EXPECT_EQ(static_cast<bool>(use), c.given) << c.name;
    if (use) {
      EXPECT_EQ(use.get(), c.peer) << c.name;
      EXPECT_EQ(use.serial(), serial) << c.name;
    }
  }
  EXPECT_FALSE(qzjni::usePeer([]() -> qzjni::HybridBase* { return nullptr; }));

  PeerUse moved = qzjni::usePeer(peer, serial);
  PeerUse taken(std::move(moved));
  EXPECT_FALSE(moved);
  ASSERT_TRUE(taken);
  taken.reset();
  EXPECT_TRUE(qzjni::deletePeer(peer));  // no use left: deleted at once
  EXPECT_EQ(deletions, 1);
}

TEST(PeerRegistry, RefusesToDeleteAnAddressThatIsNoLivePeer) {
  std::atomic<int> deletions{0};
  auto* deleted = new Peer(&deletions);
  qzjni::registerPeer(deleted);
  ASSERT_TRUE(qzjni::deletePeer(deleted));
  ASSERT_EQ(deletions, 1);
  Peer neverRegistered(&deletions);  // on the stack: deleting it would crash
  const struct {
    const char* name;
    qzjni::HybridBase* address;
  } cases[] = {
      {"a peer deleted before", deleted},
      {"an address never registered", &neverRegistered},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(qzjni::deletePeer(c.address)) << c.name;
    EXPECT_EQ(deletions, 1) << c.name;
  }
}

// The camera thread and the app's thread call natives on one peer while its
// Java object is reset, many times over: every use either comes before the
// delete or is refused.
TEST(PeerRegistry, ResetsRacingNativesNeverLeaveAUseOfAFreedPeer) {
  constexpr int kRounds = 300;
  constexpr int kNatives = 3;
  for (int round = 0; round < kRounds; ++round) {
    std::atomic<int> deletions{0};
    auto* peer = new Peer(&deletions);
    qzjni::registerPeer(peer);
    // What the Java object holds: the reset clears it before it deletes.
    std::atomic<qzjni::HybridBase*> slot{peer};
    std::atomic<int> started{0};
    Latch allStarted;

    std::vector<std::thread> natives;
    std::vector<int> refused(kNatives, 0);
    std::vector<int> dying(kNatives, 0);
    for (int n = 0; n < kNatives; ++n) {
      natives.emplace_back([&, n] {
        bool told = false;
        for (;;) {
          PeerUse use = qzjni::usePeer([&] { return slot.load(); });
          if (!use) break;
          // A read that the destructor's write races with unless the delete waits.
          if (static_cast<Peer*>(use.get())->work != 0) dying[static_cast<size_t>(n)] = 1;
          if (!told) {
            told = true;
            if (started.fetch_add(1) + 1 == kNatives) allStarted.set();
          }
        }
        refused[static_cast<size_t>(n)] = 1;
        if (!told && started.fetch_add(1) + 1 == kNatives) allStarted.set();
      });
    }
    allStarted.wait();
    qzjni::HybridBase* old = slot.exchange(nullptr);
    qzjni::deletePeer(old);
    for (auto& t : natives) t.join();
    ASSERT_EQ(deletions, 1) << "round " << round;
    ASSERT_EQ(refused, std::vector<int>(kNatives, 1)) << "round " << round;
    ASSERT_EQ(dying, std::vector<int>(kNatives, 0)) << "round " << round;
  }
}

}  // namespace
