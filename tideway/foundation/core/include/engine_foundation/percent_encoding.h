// Percent-encoding of text that goes into a URL: the one encoder of the
// library, used wherever a credential, an id or a request value becomes a
// query value or a path segment, so that no value can add a pair, end the
// query or leave its segment.
//
// Threads: any thread may call it; it keeps no state.
#pragma once

#include <string>

namespace engine_foundation {

// Returns `text` with A-Z, a-z, 0-9 and "-._~" copied and every other byte
// (bytes from 0x80 up included) written as "%" and two lower-case
// hexadecimal digits, so a text of only those characters comes back as it
// is. Never fails.
std::string percent_encode(const std::string& text);

}  // namespace engine_foundation
