// UniqueObjectIdentifier names the registrant of a reachability callback.
//
// A native-implemented interface; the library itself has no implementation.
#pragma once

#include <memory>
#include <string>

namespace engine_foundation_gen {

class UniqueObjectIdentifier {
 public:
  virtual ~UniqueObjectIdentifier() {}

  // True when `other` names the same object; `other` may be empty.
  virtual bool is_equals(const std::shared_ptr<UniqueObjectIdentifier>& other) = 0;

  // The identifier as text.
  virtual std::string as_string() = 0;
};

}  // namespace engine_foundation_gen
