// The calibration information screen's items: the modem's calibration texts
// (read at start-up, each ending in "BIT") cut into at most 64 items of at
// most 63 bytes.
#pragma once

#include <stddef.h>

#define CALI_MAX_ITEMS 64
#define CALI_ITEM_BYTES 64

// Copies text into dest (size bytes, always terminated, cut to fit) with
// every occurrence of word replaced. Returns the number of replacements made.
int replace_word(char* dest, size_t size, const char* text, const char* word,
                 const char* replacement);
// Cuts a calibration text into items: each runs from just after a ':' up to
// the next "BIT"; every `word` in an item becomes `replacement`. Returns the
// number of items (at most max).
int cali_split(const char* text, const char* word, const char* replacement,
               char items[][CALI_ITEM_BYTES], int max);
