// The engine's view of a face tracker data provider: where it takes the
// latest face tracking result from. Called on the engine's thread.
#pragma once

#include <memory>

namespace nuvex {
namespace tracking {
struct PendingFaces;
}

namespace dataprovider {

class FaceTrackerDataProvider {
 public:
  // The latest result, possibly still being tracked (wait on its future);
  // empty when no frame has been tracked yet. May block up to the provider's
  // result wait time-out.
  virtual std::shared_ptr<tracking::PendingFaces> getLatestResult() = 0;

 protected:
  // Providers are owned and deleted through their own type.
  ~FaceTrackerDataProvider() = default;
};

}  // namespace dataprovider
}  // namespace nuvex
