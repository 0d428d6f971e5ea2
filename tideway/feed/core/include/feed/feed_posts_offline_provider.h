// feed::FeedPostsOfflineProvider keeps the last fetched page of posts in the
// app's cache directory (kOfflineFeedFileName), so that the app can show a
// feed at once when it starts, before any request has completed.
//
// The file is the only state. Reads run on the caller's thread (the posts
// adapter's constructing thread), writes on the posts adapter's background
// loop; a process-wide offline-file lock, held only for the file work (never
// while pieces are parsed or the completion runs), keeps a read from seeing a
// half-written file and serialises removal. A file is replaced whole (see
// replace_record_file), so a write cut short leaves the previous copy.
// Nothing is thrown to the caller.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine_foundation_gen/io_model.h"
#include "feed/feed_post_items_collection.h"
#include "thread_safety/mutex.h"

namespace feed {

extern const char kOfflineFeedFileName[];

class FeedPostsOfflineProvider {
 public:
  using Completion = std::function<void(const std::shared_ptr<FeedPostItemsCollection>&)>;

  // Asks `io_model` for the cache directory once; reads nothing.
  explicit FeedPostsOfflineProvider(std::shared_ptr<engine_foundation_gen::IoModel> io_model);

  // Reads the stored posts and calls `completion` once, before returning,
  // with a new collection: empty when nothing is stored (a debug line) or
  // when a piece of the file is not JSON (the damaged file is then deleted).
  // Pieces that are JSON but no post are left out by the item parser.
  void fetch_feed_posts(const Completion& completion) EXCLUDES(offline_file_lock());

  // Replaces the file with the collection's posts other than MARKER items,
  // in order. When none is left the file keeps its previous content. A
  // failed write logs an error line and leaves the old file.
  void persist_feed_posts(const std::shared_ptr<FeedPostItemsCollection>& collection)
      EXCLUDES(offline_file_lock());

  // Removes the file; a file that exists and cannot be removed is logged.
  void clear_offline_storage() EXCLUDES(offline_file_lock());

  const std::string& file_path() const { return file_path_; }

 private:
  // The offline-file lock: guards every open, read, write and removal of the
  // offline file in the process; distinct from the like-file lock.
  static thread_safety::Mutex& offline_file_lock();

  std::shared_ptr<engine_foundation_gen::IoModel> io_model_;
  std::string file_path_;
};

}  // namespace feed
