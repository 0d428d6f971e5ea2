// FeedServiceProvider is the feed's own service object, supplied by the app
// to createFeedApi beside its platform service provider.
//
// Implemented by the app; callable from any thread attached to the VM. The
// adapters ask it for the application variables at every fetch.
#pragma once

#include <memory>

#include "feed_gen/application_variables_provider.h"

namespace feed_gen {

class FeedServiceProvider {
 public:
  virtual ~FeedServiceProvider() {}

  // The app's variables; empty when the app gives none.
  virtual std::shared_ptr<ApplicationVariablesProvider> get_application_variables_provider() = 0;
};

}  // namespace feed_gen
