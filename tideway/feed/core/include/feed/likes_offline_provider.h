// feed::LikesOfflineProvider is a likes store: the user's likes and unlikes
// kept on the device in a like file and laid over what later fetches
// deliver. Records expire one average month (kLikeLifetimeMs) after they
// were made. PublicChatPostsLikesOfflineProvider keeps the likes of
// public-chat posts ("postslikes"), AdsLikesOfflineProvider those of ads
// ("adslikes").
//
// All stores of one file path in the process share one record map, read
// from the file when the first of them is made: a like made through one
// store is seen by every other and no store's write drops it. Memory is the
// truth; after a change the whole file is written again by a task posted
// to the store's runner (the owner's background loop). One queued write
// serves every change made before it runs, and a write of a state the file
// already holds does nothing. The task holds the store (and so its
// runner), so releasing the owner while a write is queued is safe.
//
// Threads: any thread may set and find records at the same time; the map is
// guarded by its own mutex. A write copies the map under that mutex and
// takes the process-wide like-file lock only for the file work, so a store
// never waits on the file while another thread uses its map. The two locks
// are never held together, and neither is held while a write is posted to
// the runner. Create stores with std::make_shared (a write needs shared
// ownership of the store).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine_foundation/single_thread_task_runner.h"
#include "feed/like_record.h"
#include "thread_safety/mutex.h"

namespace feed {

// How long a record stays fresh: 30.436875 days, in milliseconds.
constexpr int64_t kLikeLifetimeMs = 2629746000;

extern const char kPostsLikesFileName[];
extern const char kAdsLikesFileName[];

// The wall clock of like records, in whole milliseconds since the epoch.
int64_t like_clock_now_ms();

// Test seam: replaces the wall clock of like records (nullptr restores the
// realtime clock).
void set_like_clock_for_testing(int64_t (*clock)());

class LikesOfflineProvider : public std::enable_shared_from_this<LikesOfflineProvider> {
 public:
  // Joins the process's record map of `file_path`; the first store of a
  // path reads the file into it (load_like_records).
  LikesOfflineProvider(std::string file_path,
                       std::shared_ptr<engine_foundation::SingleThreadTaskRunner> task_runner)
      EXCLUDES(like_file_lock());
  virtual ~LikesOfflineProvider();

  // Replaces the record of `id` by {id, liked, now} and queues a write;
  // returns once the memory is updated.
  void set_like_record(const std::string& id, bool liked) EXCLUDES(records_->mutex);

  // The record of `id` while it is fresh (0 <= age <= kLikeLifetimeMs),
  // else empty. A record that is too old, or stamped in the future, is
  // erased and a write is queued.
  std::shared_ptr<LikeRecord> find_like_record(const std::string& id) EXCLUDES(records_->mutex);

  // Reads the like file into the map; a record whose id is already there is
  // skipped (the first stays). A missing file logs a debug line; pieces that
  // are not records are skipped (see parse_like_record).
  void load_like_records() EXCLUDES(records_->mutex, like_file_lock());

  // Writes every record to the file in ascending id order, replacing it
  // whole. A failure logs an error line and leaves the old file; the memory
  // keeps its records and the next write tries again. Does nothing when the
  // file holds this state (as loaded or written) or a newer one: a write
  // never puts back an older state, nor writes one twice.
  void persist_like_records() EXCLUDES(records_->mutex, like_file_lock());

  // Posts a task to the runner that runs persist_like_records, unless one
  // is queued that has not yet started (it will write this state too).
  void async_persist_like_records() EXCLUDES(records_->mutex);

  const std::string& file_path() const { return file_path_; }

 private:
  // The records of one like file, shared by every store of its path.
  struct Records {
    thread_safety::Mutex mutex;
    // Hashed, as every post of a delivered feed is looked up; a write puts
    // the records in id order.
    std::unordered_map<std::string, std::shared_ptr<LikeRecord>> by_id GUARDED_BY(mutex);
    uint64_t version GUARDED_BY(mutex) = 1;  // +1 per change
    // A write is queued and has not copied the map yet: it will carry every
    // change made until it does.
    bool write_queued GUARDED_BY(mutex) = false;
    // The version the file holds; 0 while that is not known.
    uint64_t written_version GUARDED_BY(like_file_lock()) = 0;
  };

  // The like-file lock: serialises every read and write of every like file
  // in the process.
  static thread_safety::Mutex& like_file_lock();

  const std::string file_path_;
  std::shared_ptr<Records> records_;
  const std::shared_ptr<engine_foundation::SingleThreadTaskRunner> task_runner_;
};

class PublicChatPostsLikesOfflineProvider final : public LikesOfflineProvider {
 public:
  // The store of `directory`/postslikes.
  PublicChatPostsLikesOfflineProvider(
      const std::string& directory,
      std::shared_ptr<engine_foundation::SingleThreadTaskRunner> task_runner);

  void set_post_like(const std::string& conversation_uri, int32_t message_sequence, bool liked);
  std::shared_ptr<LikeRecord> find_post_like(const std::string& conversation_uri,
                                             int32_t message_sequence);

  // "<conversation URI>:<sequence in decimal>"; the second form writes it
  // into `id`, whose memory it reuses.
  static std::string post_like_id(const std::string& conversation_uri, int32_t message_sequence);
  static void post_like_id(const std::string& conversation_uri, int32_t message_sequence,
                           std::string& id);
};

class AdsLikesOfflineProvider final : public LikesOfflineProvider {
 public:
  // The store of `directory`/adslikes; records are keyed by creative id.
  AdsLikesOfflineProvider(const std::string& directory,
                          std::shared_ptr<engine_foundation::SingleThreadTaskRunner> task_runner);

  void set_ad_like(const std::string& creative_id, bool liked);
  std::shared_ptr<LikeRecord> find_ad_like(const std::string& creative_id);
};

}  // namespace feed
