// A JsonPullReader reads JSON text value by value, for a reader that fills
// records of its own straight from the text instead of from a document of
// Json values. It is the lexer of from_text: the same bytes are accepted
// and rejected, with the same messages, the same nesting limit and the same
// decoded strings and numbers; only the building of values is left to the
// caller.
//
// The caller drives it: next_value names the kind of the value that comes
// next; a string or a number is then taken with read_string or read_number,
// a container walked with next_member or next_item, and any value passed
// over with skip. After the top-level value, finish checks that nothing but
// whitespace follows. The first failure sticks: every later call does
// nothing and reports the end (none, false). Nothing is thrown for bad
// input.
//
// A reader is used by one thread; any number of threads may each use their
// own. The text must outlive the reader.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tidejson/parser.h"

namespace tidejson {

// A number as the parser keeps it: an integer of up to 19 digits within
// 64 bits as an integer (int32 when it also fits 32 bits), anything else
// as a double.
struct JsonNumber {
  enum Form { int32, int64, real };
  Form form = int32;
  long long integer = 0;  // int32 and int64
  double real_value = 0;  // real
};

class JsonPullReader {
 public:
  enum class Kind { none, null, boolean, number, string, array, object };

  // Reads `size` bytes from `text` (NUL bytes are text). The first failure's
  // message is stored in `err`, which is otherwise left alone.
  JsonPullReader(const char* text, std::size_t size, std::string& err,
                 JsonSyntax syntax = JsonSyntax::strict);
  JsonPullReader(const JsonPullReader&) = delete;
  JsonPullReader& operator=(const JsonPullReader&) = delete;

  // The kind of the next value, past whitespace: null and booleans are read
  // whole (boolean() tells which), a container is entered, and a string or
  // a number is left for read_string or read_number, which must follow.
  // none on a failure, which includes a value nested in more than
  // max_nesting_depth containers.
  Kind next_value();
  // The flag of the boolean that next_value just read.
  bool boolean() const { return m_boolean; }
  // The decoded bytes of the string that next_value announced.
  std::string read_string();
  // The number that next_value announced.
  JsonNumber read_number();

  // In an object just entered or whose last member's value has been read:
  // true with the next member's key (valid until the next call), ready for
  // its value; false at the closing brace, which leaves the object, or on a
  // failure.
  bool next_member(std::string_view& key);
  // In an array just entered or whose last item has been read: true when an
  // item follows, ready for it; false at the closing bracket, which leaves
  // the array, or on a failure.
  bool next_item();

  // Passes over the rest of a value whose kind next_value just gave: a
  // string or number is read, a container walked to its end.
  void skip(Kind kind);
  // next_value, then skip.
  void skip_value();

  // After the top-level value: true when only whitespace (and comments,
  // when allowed) is left and nothing failed; otherwise the reader fails
  // with "unexpected trailing ..." unless it had failed already.
  bool finish();

  bool failed() const { return m_failed; }

 protected:
  bool at_end() const { return m_pos == m_size; }
  // The byte at the position; 0 at the end of the text.
  unsigned char current() const {
    return m_pos < m_size ? static_cast<unsigned char>(m_text[m_pos]) : 0;
  }
  void fail(const char* message) { fail(std::string(message)); }
  void fail(std::string message);

  // Skips whitespace and, with comments allowed, comments.
  void consume_garbage();
  void consume_whitespace();
  bool consume_comment();
  // Skips garbage and takes one byte; 0 (and a failure) at the end of the
  // text.
  unsigned char get_next_token();
  unsigned char next_token_after_garbage();
  // Called after the literal's first letter; false (and a failure) when the
  // text does not hold the literal there.
  bool expect_literal(const char* literal, std::size_t length);
  // Called at the minus sign or first digit; false on a failure.
  bool scan_number(JsonNumber& number);
  // Called after the opening quote.
  std::string parse_string();
  // Leaves the container just closed.
  void close_container() {
    --m_depth;
    m_first = false;
  }

  const char* const m_text;
  const std::size_t m_size;
  std::size_t m_pos = 0;
  std::string& m_err;
  bool m_failed = false;
  const JsonSyntax m_syntax;

 private:
  int m_depth = 0;       // containers entered and not left
  bool m_first = false;  // the innermost container has had no member or item yet
  bool m_boolean = false;
  std::string m_key;  // a key with escapes, decoded
};

}  // namespace tidejson
