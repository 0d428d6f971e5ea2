// The exception that marks a broken precondition or invariant.
#pragma once

#include <exception>

namespace nuvex {

class InvariantException : public std::exception {
 public:
  // `message` must have static lifetime.
  explicit InvariantException(const char* message) noexcept : message_(message) {}
  const char* what() const noexcept override { return message_; }

 private:
  const char* message_;
};

}  // namespace nuvex
