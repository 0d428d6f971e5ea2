// Whole-file replacement for files that must survive a crash or power loss
// (result files, the recovery command): the new content goes to a temporary
// file beside the target, is flushed, and is renamed over the target.
#pragma once

#include <stddef.h>
#include <sys/types.h>

// Failures of replace_file(); either way the target is untouched.
#define REPLACE_OPEN_FAILED (-1)   // the temporary file could not be created
#define REPLACE_WRITE_FAILED (-2)  // writing, flushing or renaming it failed

// Writes `len` bytes to device path `path` through "<path>.tmp" (created
// with O_EXCL|O_NOFOLLOW and mode `mode`). With `keep_existing` set the
// target is left alone when it already exists, and 1 is returned. Returns 0
// on success, or REPLACE_OPEN_FAILED / REPLACE_WRITE_FAILED (logged, errno
// set) on any failure, including a short write.
int replace_file(const char* path, const void* data, size_t len, mode_t mode, int keep_existing);
