// Gives arbitrary bytes to the offline store as its feed file. A read either
// delivers the posts the file holds, or an empty collection; a damaged file
// (a piece that is not JSON) is deleted. Posts that were read, written back
// and read again are written byte for byte the same. Each piece read
// straight from its text gives the post of the piece's document.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine_foundation_gen/io_model.h"
#include "feed/feed_post_item.h"
#include "feed/feed_post_items_collection.h"
#include "feed/feed_posts_offline_provider.h"
#include "feed/record_file.h"
#include "testsupport/temp_dir.h"
#include "tidejson/parser.h"

namespace {

class CacheDir final : public engine_foundation_gen::IoModel {
 public:
  explicit CacheDir(std::string dir) : dir_(std::move(dir)) {}
  std::string get_application_cache_path() override { return dir_; }
  std::string get_application_permanent_path() override { return dir_; }

 private:
  std::string dir_;
};

const std::string& work_dir() {
  static const std::string dir = [] {
    // Each write is flushed to the disk: a memory file system keeps runs fast.
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return testsupport::make_temp_dir(base + "/offline_feed_fuzz.XXXXXX");
  }();
  return dir;
}

std::shared_ptr<feed::FeedPostItemsCollection> fetch(feed::FeedPostsOfflineProvider& store) {
  std::shared_ptr<feed::FeedPostItemsCollection> got;
  int calls = 0;
  store.fetch_feed_posts([&](const std::shared_ptr<feed::FeedPostItemsCollection>& c) {
    ++calls;
    got = c;
  });
  if (calls != 1 || !got) std::abort();
  for (const auto& item : got->get_feed_post_items()) {
    if (!item) std::abort();
  }
  return got;
}

std::string file_text(const std::string& path) {
  std::string content;
  if (!feed::read_record_file(path, content)) std::abort();
  return content;
}

// The piece read from its text against the piece read as a document.
void check_piece(const std::string& piece) {
  std::shared_ptr<feed::FeedPostItem> item;
  const bool read = feed::parse_feed_post_item_text(piece.data(), piece.size(), item);
  std::string err;
  tidejson::Json document = tidejson::from_text(piece, err);
  if (read != (document.get_type() != tidejson::Json::null_type)) std::abort();
  if (!read) {
    if (item) std::abort();
    return;
  }
  auto want = feed::parse_feed_post_item(document);
  if ((item == nullptr) != (want == nullptr)) std::abort();
  if (item && feed::feed_post_item_to_json(item).to_text() !=
                  feed::feed_post_item_to_json(want).to_text()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  feed::FeedPostsOfflineProvider store(std::make_shared<CacheDir>(work_dir()));
  const std::string& path = store.file_path();
  if (!feed::replace_record_file(path, std::string(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0;;) {
    const size_t end = text.find(feed::kRecordSeparator, start);
    check_piece(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + sizeof feed::kRecordSeparator - 1;
  }
  const auto first = fetch(store);
  struct stat st;
  const bool kept = stat(path.c_str(), &st) == 0;
  // A file that is still there was read whole: it was not damaged.
  if (!kept && !first->get_feed_post_items().empty()) std::abort();

  // Write back what was read; when something was written, reading it and
  // writing again gives the same file.
  unlink(path.c_str());
  store.persist_feed_posts(first);
  if (stat(path.c_str(), &st) == 0) {
    const std::string written = file_text(path);
    const auto again = fetch(store);
    unlink(path.c_str());
    store.persist_feed_posts(again);
    if (file_text(path) != written) std::abort();
  }
  store.clear_offline_storage();
  return 0;
}
