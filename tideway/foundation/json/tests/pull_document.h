// Shared by the parser tests and the fuzz target: a document built from
// what a JsonPullReader reads, to hold against from_text's.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "tidejson/json.h"
#include "tidejson/json_map.h"
#include "tidejson/pull_reader.h"

namespace tidejson {

// The value whose kind `in` has just given; null once `in` has failed. A
// repeated key keeps its last value, as from_text does.
inline Json pull_value(JsonPullReader& in, JsonPullReader::Kind kind) {
  using Kind = JsonPullReader::Kind;
  switch (kind) {
    case Kind::none:
    case Kind::null: return Json();
    case Kind::boolean: return Json(in.boolean());
    case Kind::string: return Json(in.read_string());
    case Kind::number: {
      const JsonNumber number = in.read_number();
      if (number.form == JsonNumber::int32) return Json(static_cast<int>(number.integer));
      if (number.form == JsonNumber::int64) return Json(number.integer);
      return Json(number.real_value);
    }
    case Kind::array: {
      JsonList items;
      while (in.next_item()) items.push_back(pull_value(in, in.next_value()));
      return Json(std::move(items));
    }
    case Kind::object: {
      JsonMap members;
      std::string_view key;
      while (in.next_member(key)) {
        std::string name(key);
        members.insert_or_assign(name, pull_value(in, in.next_value()));
      }
      return Json(std::move(members));
    }
  }
  return Json();
}

// The whole text read as one document, or null with err set, as from_text.
inline Json pull_document(const std::string& text, std::string& err,
                          JsonSyntax syntax = JsonSyntax::strict) {
  JsonPullReader in(text.data(), text.size(), err, syntax);
  Json value = pull_value(in, in.next_value());
  return in.finish() ? value : Json();
}

}  // namespace tidejson
