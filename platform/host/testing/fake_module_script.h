// What the fake HAL modules share: finding the folder the module library was
// loaded from, appending a line to the module's record of requests, and
// reading the module's script one line at a time.
//
// Header only, and every function is internal to the module that includes it,
// so that the address library_dir() looks up lies in that module's library.
#pragma once

#include <dlfcn.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace {

// The folder of the library this code was loaded from, "." when unknown.
std::string library_dir() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&library_dir), &info) == 0 || info.dli_fname == nullptr) {
    return ".";
  }
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Appends `line` and a newline to the file at `path`, one writer at a time.
void append_record(std::mutex& mutex, const std::string& path, const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex);
  std::ofstream out(path, std::ios::app);
  out << line << "\n";
}

// Calls handle(word, rest) for every line of the script at `path` that is
// neither empty nor a comment (first word starting with '#'): `word` is the
// line's first word, `rest` reads the words after it. A missing script has
// no lines.
template <typename Handler>
void for_each_script_line(const std::string& path, Handler handle) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word.empty() || word[0] == '#') continue;
    handle(word, words);
  }
}

}  // namespace
