// Reading JSON text into tidejson::Json values: a recursive-descent reader
// over the bytes of a string (which may hold NUL bytes; nothing past its
// size is read), with a nesting limit, error messages that name the
// offending character, and optional comments. Integers of up to 19 digits
// that fit in 64 bits stay integers (32-bit when they fit, else 64-bit);
// fractions, exponents and larger integers become doubles, read
// independently of the C locale.
//
// Nothing is thrown for bad input; every failure is reported through the
// error string. Any thread may parse at the same time as others.
#pragma once

#include <cstddef>
#include <string>

#include "tidejson/json.h"

namespace tidejson {

enum class JsonSyntax {
  strict = 0,         // plain JSON
  with_comments = 1,  // also // line and /* block */ comments wherever whitespace may stand
};

// At most this many containers may enclose a value.
constexpr int max_nesting_depth = 200;

// Reads one document. On success returns the value and leaves err as it was
// (it is not cleared first); on failure err holds the first error message
// and the result is null.
Json from_text(const std::string& text, std::string& err, JsonSyntax syntax = JsonSyntax::strict);

// Reads documents one after another until the end of the text or the first
// failure. After a failure the last item is the failed (null) value, err
// holds the message and stop is the end of the whitespace after the last
// good document; otherwise stop is the end of the text.
JsonList from_text_many(const std::string& text, std::size_t& stop, std::string& err,
                        JsonSyntax syntax = JsonSyntax::strict);

}  // namespace tidejson
