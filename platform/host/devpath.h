// Device paths: every absolute path that linecheck opens, lists, stats or
// creates goes through dev_path(), which puts the device root in front of it.
//
// On a phone the root is empty and paths are used as they are. On this host
// the root is a directory that stands for the phone's file system: it comes
// from the environment variable LINECHECK_ROOT, read once on first use, and
// tests set it with dev_set_root().
//
// Thread rules: dev_path() may be called from any thread. dev_set_root() is
// for start-up and tests, while no other thread resolves paths.
#pragma once

#include <stddef.h>

#define DEV_ROOT_ENV "LINECHECK_ROOT"

// Writes root + path into out (size bytes, always NUL-terminated on success).
// Returns 0, or -1 with errno ENAMETOOLONG when it does not fit (out then
// holds an empty string). A relative path is used as it is, without the root.
int dev_path(char* out, size_t size, const char* path);

// As dev_path(), with the device path built by a printf format first
// ("/dev/adf%u", id). Same results.
int dev_pathf(char* out, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The current root ("" on a device).
const char* dev_root(void);

// Replaces the root; NULL or "" means no root. A trailing '/' is dropped.
void dev_set_root(const char* root);
