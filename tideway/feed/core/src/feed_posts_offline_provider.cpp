// The offline copy of the feed.
#include "feed/feed_posts_offline_provider.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "engine_foundation/log.h"
#include "feed/feed_post_item.h"
#include "feed/record_file.h"

namespace feed {

const char kOfflineFeedFileName[] = "corvel_offline_post_item_collection.json";

using thread_safety::MutexLock;

thread_safety::Mutex& FeedPostsOfflineProvider::offline_file_lock() {
  // Never destroyed: the posts adapter's loop may still write while the
  // process exits.
  static thread_safety::Mutex* lock = new thread_safety::Mutex;
  return *lock;
}

FeedPostsOfflineProvider::FeedPostsOfflineProvider(
    std::shared_ptr<engine_foundation_gen::IoModel> io_model)
    : io_model_(std::move(io_model)),
      file_path_(file_in_directory(io_model_->get_application_cache_path(), kOfflineFeedFileName)) {
}

void FeedPostsOfflineProvider::fetch_feed_posts(const Completion& completion) {
  engine_foundation::log_debug("Fetch feed posts offline request");
  std::string content;
  bool opened;
  {
    MutexLock lock(offline_file_lock());
    opened = read_record_file(file_path_, content);
  }
  if (!opened) {
    engine_foundation::log_debug("fetch_feed_posts: Can't open file for reading: %s",
                                 file_path_.c_str());
    completion(std::make_shared<FeedPostItemsCollection>());
    return;
  }
  auto collection = std::make_shared<FeedPostItemsCollection>();
  FeedPostItemsCollection::Items items;
  const size_t separator_size = sizeof kRecordSeparator - 1;
  size_t start = 0;
  while (!content.empty()) {
    const size_t end = content.find(kRecordSeparator, start);
    const size_t size = (end == std::string::npos ? content.size() : end) - start;
    std::shared_ptr<FeedPostItem> item;
    if (!parse_feed_post_item_text(content.data() + start, size, item)) {
      clear_offline_storage();
      items.clear();
      break;
    }
    if (item) items.push_back(std::move(item));
    if (end == std::string::npos) break;
    start = end + separator_size;
  }
  collection->set_feed_post_items(std::move(items));
  completion(collection);
}

void FeedPostsOfflineProvider::persist_feed_posts(
    const std::shared_ptr<FeedPostItemsCollection>& collection) {
  if (!collection) return;
  std::string text;
  bool any = false;
  for (const auto& item : collection->get_feed_post_items()) {
    if (!item || item->get_item_type() == feed_gen::feed_post_item_type::MARKER) continue;
    if (any) text += kRecordSeparator;
    feed_post_item_to_json(std::static_pointer_cast<FeedPostItem>(item)).write_to(text);
    any = true;
  }
  if (!any) return;
  bool written;
  {
    MutexLock lock(offline_file_lock());
    written = replace_record_file(file_path_, text);
  }
  if (!written) {
    engine_foundation::log_error("persist_feed_posts: Can't open file for writing: %s",
                                 file_path_.c_str());
  }
}

void FeedPostsOfflineProvider::clear_offline_storage() {
  MutexLock lock(offline_file_lock());
  if (::access(file_path_.c_str(), F_OK) == 0 && ::unlink(file_path_.c_str()) != 0) {
    engine_foundation::log_error("clear_offline_storage: Can't remove file: %s",
                                 file_path_.c_str());
  }
}

}  // namespace feed
