// Small text nodes of the kernel (sysfs and the like), read through the
// kernel-call table so that tests can script them.
#ifndef LINECHECK_CASES_NODE_TEXT_H
#define LINECHECK_CASES_NODE_TEXT_H

#include <stddef.h>

enum {
  NODE_OPEN_FAILED = -1,  // errno from the open
  NODE_READ_FAILED = -2,  // errno from the read
};

// Reads at most size - 1 bytes of the node at device path `path` into buf
// and terminates them. Returns the bytes read (0 for an empty node) or
// NODE_OPEN_FAILED / NODE_READ_FAILED; buf is then empty.
int node_read_text(const char* path, char* buf, size_t size);

// Whether the device path exists (file or directory).
bool node_exists(const char* path);

#endif
