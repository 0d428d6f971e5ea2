// The files the feed keeps on the device (like records, the offline feed):
// the separator between their pieces, and whole-file reads and replacing
// writes.
//
// These functions take no lock: each file kind has a process-wide lock of
// its own, which the caller holds around every call on that kind of file.
// Any thread may call them.
#pragma once

#include <string>

namespace feed {

// The 22 bytes between two pieces of a record file: a newline, the marker
// <!-- "SEPARATOR" --> and a newline.
inline constexpr char kRecordSeparator[] = "\n<!-- \"SEPARATOR\" -->\n";

// `directory`, then "/" unless it already ends with one, then `name` (an
// empty directory gives "/" and the name).
std::string file_in_directory(const std::string& directory, const std::string& name);

// Reads the whole file at `path` into `content`. Returns false when the
// file cannot be opened or read (`content` is then empty).
bool read_record_file(const std::string& path, std::string& content);

// Replaces the file at `path` with `content`: writes a new file (mode 0600)
// in the same directory, flushes it to the disk and renames it over `path`.
// Returns false, with the old file left as it was and no new file left
// behind, when any step fails.
bool replace_record_file(const std::string& path, const std::string& content);

}  // namespace feed
