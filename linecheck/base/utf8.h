// UTF-8 cut helpers: byte lengths of text prefixes that end at a character
// boundary, for texts cut to a buffer or to a number of screen characters.
#pragma once

#include <stddef.h>

// Byte length of the first n characters of text.
int utf8_prefix_bytes(const char* text, int n);
// Byte length of the longest prefix of text that is at most `max_bytes`
// long and ends at a character boundary.
size_t utf8_cut_bytes(const char* text, size_t max_bytes);
