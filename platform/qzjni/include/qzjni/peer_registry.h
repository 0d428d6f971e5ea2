// The registry of live native peers: what keeps a peer from being deleted
// while a native runs on it, without making anyone wait for that native.
//
// Every peer attached to a Java object is registered here. A native that
// runs on a peer holds a PeerUse for as long as it runs. deletePeer() (the
// HybridData reset or collection) marks the peer as going, so that no new
// use is given out, and returns at once: it deletes the peer itself when
// nobody uses it, else the last use to end deletes it, on whichever thread
// that use ends. No function here waits for another thread, and none calls
// into Java.
#pragma once

#include <cstdint>
#include <functional>

namespace qzjni {

class HybridBase;

// One use of a live peer, or none. Ends on the thread that took it; ending
// the last use of a peer that is going deletes the peer there and then, so
// a use must not end while its holder holds a lock the peer's destructor
// takes.
class PeerUse {
 public:
  PeerUse() = default;
  PeerUse(PeerUse&& other) noexcept;
  PeerUse& operator=(PeerUse&& other) noexcept;
  PeerUse(const PeerUse&) = delete;
  PeerUse& operator=(const PeerUse&) = delete;
  ~PeerUse();

  HybridBase* get() const { return peer_; }
  explicit operator bool() const { return peer_ != nullptr; }
  // The peer's registration number, to take a use later with usePeer(peer, serial).
  uint64_t serial() const { return serial_; }
  // Ends the use now.
  void reset();

 private:
  friend PeerUse usePeerLocked(HybridBase* peer, uint64_t serial);
  PeerUse(HybridBase* peer, uint64_t serial) : peer_(peer), serial_(serial) {}
  HybridBase* peer_ = nullptr;
  uint64_t serial_ = 0;
};

// Registers `peer` as alive; returns its registration number, unique in the
// process. A peer registered twice keeps its first number.
uint64_t registerPeer(HybridBase* peer);
// A use of the peer whose address `readPointer` returns, read under the
// registry's lock so that the address cannot be deleted and reused between
// the read and the use. Empty when the address is null, not registered or
// its peer is going.
PeerUse usePeer(const std::function<HybridBase*()>& readPointer);
// A use of `peer` if it is still the live peer registered as `serial`.
PeerUse usePeer(HybridBase* peer, uint64_t serial);
// Marks `peer` as going and returns without waiting: the peer is deleted
// now when no thread uses it, else when its last use ends. An address that
// is not a registered peer (never one, or one already deleted), or a peer
// already going, is left alone and logged. Returns whether the deletion
// was begun by this call.
bool deletePeer(HybridBase* peer);
// Whether deletePeer() has begun on `peer` and it still exists. For tests.
bool peerDeletionPending(const HybridBase* peer);

}  // namespace qzjni
