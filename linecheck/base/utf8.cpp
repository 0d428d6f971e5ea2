// Prefix lengths of UTF-8 texts that end at a character boundary.
#include "base/utf8.h"

#include <string.h>

int utf8_prefix_bytes(const char* text, int n) {
  int i = 0;
  for (int c = 0; c < n && text[i] != '\0'; c++) {
    i++;
    while (((unsigned char)text[i] & 0xC0) == 0x80) i++;
  }
  return i;
}

size_t utf8_cut_bytes(const char* text, size_t max_bytes) {
  size_t len = strnlen(text, max_bytes + 1);
  if (len <= max_bytes) return len;
  size_t i = max_bytes;
  while (i > 0 && ((unsigned char)text[i] & 0xC0) == 0x80) i--;
  return i;
}
