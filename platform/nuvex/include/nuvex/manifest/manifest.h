// Host stand-in of the engine's effect manifest: the capability flags that an
// effect declares. Immutable once handed to a service host.
#pragma once

namespace nuvex {
namespace manifest {

class Manifest {
 public:
  struct Flags {
    bool faceTracking = false;
    bool touch = false;
    bool motion = false;
    bool opticalFlow = false;
    bool identity = false;
    bool audio = false;
    bool video = false;
    bool liveStreaming = false;
    bool location = false;
    bool instructions = false;
  };

  Manifest() = default;
  explicit Manifest(const Flags& flags) : flags_(flags) {}

  bool requiresFaceTracking() const { return flags_.faceTracking; }
  bool requiresTouch() const { return flags_.touch; }
  bool requiresMotion() const { return flags_.motion; }
  bool requiresOpticalFlow() const { return flags_.opticalFlow; }
  bool requiresIdentity() const { return flags_.identity; }
  bool requiresAudio() const { return flags_.audio; }
  bool requiresVideo() const { return flags_.video; }
  bool requiresLiveStreaming() const { return flags_.liveStreaming; }
  bool requiresLocation() const { return flags_.location; }
  bool requiresInstructions() const { return flags_.instructions; }

 private:
  Flags flags_;
};

}  // namespace manifest
}  // namespace nuvex
