// The kit's own UTF-8 / UTF-16 transcoder.
//
// Java strings are UTF-16; native strings are UTF-8. The JNI "modified UTF-8"
// calls differ from standard UTF-8 for NUL and for characters above U+FFFF,
// so every string crosses the bridge through these two functions instead.
// Pure functions, callable from any thread.
#pragma once

#include <cstddef>
#include <string>

namespace jnikit {

// Decodes `size` bytes of UTF-8, up to the first NUL byte, into UTF-16.
// Code points above U+FFFF become surrogate pairs; each maximal ill-formed
// subsequence becomes one U+FFFD.
std::u16string utf8_to_utf16(const char* data, size_t size);

// Encodes `size` UTF-16 units as UTF-8. An unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(const char16_t* data, size_t size);

}  // namespace jnikit
