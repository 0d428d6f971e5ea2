// Gives arbitrary bytes to a likes store as its like file. The store keeps
// what are records and skips the rest; whatever it kept, written back and
// read by a new store, is written again byte for byte the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "fakes.h"
#include "feed/likes_offline_provider.h"
#include "feed/record_file.h"
#include "testsupport/temp_dir.h"

namespace {

int64_t fixed_clock() { return 1700000000000; }

const std::string& work_dir() {
  static const std::string dir = [] {
    // Each write is flushed to the disk: a memory file system keeps runs fast.
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string name = testsupport::make_temp_dir(base + "/like_file_fuzz.XXXXXX");
    feed::set_like_clock_for_testing(&fixed_clock);
    return name;
  }();
  return dir;
}

std::string read_back(const std::string& path) {
  std::string content;
  if (!feed::read_record_file(path, content)) std::abort();
  return content;
}

// Loads the file into a fresh store (the previous one is gone, so the
// process's record map of the path is made anew) and writes it back.
std::string load_and_write(const std::string& dir) {
  auto runner = std::make_shared<fakes::ManualRunner>();
  auto store = std::make_shared<feed::AdsLikesOfflineProvider>(dir, runner);
  store->persist_like_records();
  return read_back(store->file_path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = work_dir();
  const std::string path = feed::file_in_directory(dir, feed::kAdsLikesFileName);
  if (!feed::replace_record_file(path, std::string(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  const std::string first = load_and_write(dir);
  const std::string second = load_and_write(dir);
  if (first != second) std::abort();
  unlink(path.c_str());
  return 0;
}
