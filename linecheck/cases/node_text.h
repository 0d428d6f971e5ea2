// Small text nodes of the kernel (sysfs and the like), read through the
// kernel-call table so that tests can script them.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum {
  NODE_OPEN_FAILED = -1,  // errno from the open
  NODE_READ_FAILED = -2,  // errno from the read
};

// Reads at most size - 1 bytes of the node at device path `path` into buf
// and terminates them. Returns the bytes read (0 for an empty node) or
// NODE_OPEN_FAILED / NODE_READ_FAILED; buf is then empty.
int node_read_text(const char* path, char* buf, size_t size);

// Numbers in node texts. A text is a number only when all of it, blanks
// before and after aside, is one number that fits the type: "12\n" is 12,
// while "", "12 mA", "0x1" (in base 10) and "4294967296" (for an int) are
// not numbers. Both return 0 with *value set, or -1 with *value untouched.
// A decimal int with an optional sign.
int node_parse_int(const char* text, int* value);
// An unsigned count without a sign, in `base` as strtoull() takes it (0:
// decimal, "0x" hex or "0" octal).
int node_parse_u64(const char* text, int base, uint64_t* value);

// Reads a node of at most `bytes` bytes that holds a decimal int. Returns 0,
// or -1 when it cannot be read or holds no number (*value untouched).
int node_read_int(const char* path, size_t bytes, int* value);

// Whether the device path exists (file or directory).
bool node_exists(const char* path);
