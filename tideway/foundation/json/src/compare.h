// Three-way ordering of JSON values, shared by Json's less-than and
// JsonMap's. Visits each pair of items at most once.
#pragma once

#include "tidejson/json.h"

namespace tidejson {

// -1, 0 or 1 as a orders before, with or after b.
int compare(const Json& a, const Json& b);
int compare(const JsonList& a, const JsonList& b);
int compare(const JsonMap& a, const JsonMap& b);

}  // namespace tidejson
