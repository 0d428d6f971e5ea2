// The files the feed keeps on the device (like records, the offline feed):
// the separator between their pieces, and whole-file reads and replacing
// writes.
//
// These functions take no lock: each file kind has a process-wide lock of
// its own, which the caller holds around every call on that kind of file
// (the like files: LikesOfflineProvider's like-file lock; the offline feed:
// FeedPostsOfflineProvider's offline-file lock). Any thread may call them.
#pragma once

#include <string>

namespace feed {

// The 22 bytes between two pieces of a record file: a newline, the marker
// <!-- "SEPARATOR" --> and a newline.
inline constexpr char kRecordSeparator[] = "\n<!-- \"SEPARATOR\" -->\n";

// `directory`, then "/" unless it already ends with one, then `name` (an
// empty directory gives "/" and the name).
std::string file_in_directory(const std::string& directory, const std::string& name);

// The one temporary file of `path`: `path` and ".tmp". A replacing write
// fills it and renames it over `path`; only a process killed between the two
// leaves it behind, and the next read or write of `path` removes or reuses
// it, so at most one ever exists per file.
std::string temporary_record_file(const std::string& path);

// Reads the whole file at `path` into `content`. Returns false when the
// file cannot be opened or read (`content` is then empty). First removes the
// temporary file of `path` that a killed write may have left.
bool read_record_file(const std::string& path, std::string& content);

// Replaces the file at `path` with `content`: writes its temporary file
// (mode 0600, reusing one a killed write left), flushes it to the disk and
// renames it over `path`. Returns false, with the old file left as it was
// and the temporary file removed, when any step fails. A write of the same
// path in another process waits for this one (a lock on the temporary
// file), so the two never fill one file.
bool replace_record_file(const std::string& path, const std::string& content);

// Test seam: `observer` is called with the path at every
// replace_record_file (nullptr removes it).
void set_record_file_write_observer_for_testing(void (*observer)(const std::string& path));

}  // namespace feed
