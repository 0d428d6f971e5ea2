// The optional type that crosses the foundation's interfaces.
//
// Absent values cross the bridge as Java null; present ones as the Java form
// of the held value.
#pragma once

#include <experimental/optional>

namespace engine_foundation_gen {

template <typename T>
using optional = std::experimental::optional<T>;

using std::experimental::nullopt;

}  // namespace engine_foundation_gen
