// Lets the tests see which value class a Json handle holds.
#pragma once

#include "tidejson/json.h"
#include "tidejson/value.h"

namespace tidejson {

struct JsonTestPeer {
  static const JsonValue* value(const Json& json) { return json.m_ptr.get(); }
};

template <typename Class>
bool holds(const Json& json) {
  return dynamic_cast<const Class*>(JsonTestPeer::value(json)) != nullptr;
}

}  // namespace tidejson
