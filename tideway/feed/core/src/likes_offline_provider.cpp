// The likes stores, their shared record maps and the like files.
#include "feed/likes_offline_provider.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <map>
#include <utility>
#include <vector>

#include "engine_foundation/log.h"
#include "feed/record_file.h"
#include "tidejson/parser.h"

namespace feed {

using thread_safety::MutexLock;

const char kPostsLikesFileName[] = "postslikes";
const char kAdsLikesFileName[] = "adslikes";

namespace {

int64_t realtime_ms() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t ns = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  return ns / 1000000;
}

std::atomic<int64_t (*)()> g_clock{&realtime_ms};

bool is_fresh(const LikeRecord& record, int64_t now) {
  const int64_t age = now - record.timestamp;
  return age >= 0 && age <= kLikeLifetimeMs;
}

}  // namespace

int64_t like_clock_now_ms() { return g_clock.load()(); }

void set_like_clock_for_testing(int64_t (*clock)()) { g_clock = clock ? clock : &realtime_ms; }

thread_safety::Mutex& LikesOfflineProvider::like_file_lock() {
  // Never destroyed: a runner may still write while the process exits.
  static thread_safety::Mutex* lock = new thread_safety::Mutex;
  return *lock;
}

namespace {

// The record maps in use, by file path. Holds them weakly: a map lives as
// long as one of its stores (or a queued write of one).
struct RecordsRegistry {
  thread_safety::Mutex mutex;
  std::map<std::string, std::weak_ptr<void>> by_path GUARDED_BY(mutex);
};

RecordsRegistry& records_registry() {
  static RecordsRegistry* registry = new RecordsRegistry;
  return *registry;
}

}  // namespace

LikesOfflineProvider::LikesOfflineProvider(
    std::string file_path, std::shared_ptr<engine_foundation::SingleThreadTaskRunner> task_runner)
    : file_path_(std::move(file_path)), task_runner_(std::move(task_runner)) {
  auto& registry = records_registry();
  // Held while the first store reads the file, so a second store of the
  // path made meanwhile finds the records already loaded.
  MutexLock lock(registry.mutex);
  for (auto it = registry.by_path.begin(); it != registry.by_path.end();) {
    it = it->second.expired() ? registry.by_path.erase(it) : std::next(it);
  }
  auto& entry = registry.by_path[file_path_];
  records_ = std::static_pointer_cast<Records>(entry.lock());
  if (!records_) {
    records_ = std::make_shared<Records>();
    entry = records_;
    load_like_records();
  }
}

LikesOfflineProvider::~LikesOfflineProvider() = default;

void LikesOfflineProvider::set_like_record(const std::string& id, bool liked) {
  auto record = std::make_shared<LikeRecord>();
  record->id = id;
  record->liked = liked;
  record->timestamp = like_clock_now_ms();
  {
    MutexLock lock(records_->mutex);
    records_->by_id[id] = std::move(record);
    ++records_->version;
  }
  async_persist_like_records();
}

std::shared_ptr<LikeRecord> LikesOfflineProvider::find_like_record(const std::string& id) {
  {
    MutexLock lock(records_->mutex);
    auto it = records_->by_id.find(id);
    if (it == records_->by_id.end()) return nullptr;
    if (is_fresh(*it->second, like_clock_now_ms())) return it->second;
    records_->by_id.erase(it);
    ++records_->version;
  }
  async_persist_like_records();
  return nullptr;
}

void LikesOfflineProvider::load_like_records() {
  // Read under the map's lock, which is never held with the like-file lock.
  uint64_t version;
  {
    MutexLock lock(records_->mutex);
    version = records_->version;
  }
  std::string content;
  bool opened;
  {
    MutexLock lock(like_file_lock());
    opened = read_record_file(file_path_, content);
    // Nothing has changed the loaded records yet: the file holds them.
    if (opened) records_->written_version = version;
  }
  if (!opened) {
    engine_foundation::log_debug("load_like_records: Can't open file for reading: %s",
                                 file_path_.c_str());
    return;
  }
  // An empty file is one empty piece, which is not JSON: no records.
  std::vector<std::shared_ptr<LikeRecord>> loaded;
  const size_t separator_size = sizeof kRecordSeparator - 1;
  size_t start = 0;
  for (;;) {
    const size_t end = content.find(kRecordSeparator, start);
    const std::string piece =
        content.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string err;
    const tidejson::Json value = tidejson::from_text(piece, err);
    if (value.get_type() != tidejson::Json::null_type) {
      if (auto record = parse_like_record(value)) loaded.push_back(std::move(record));
    }
    if (end == std::string::npos) break;
    start = end + separator_size;
  }
  MutexLock lock(records_->mutex);
  for (auto& record : loaded) records_->by_id.emplace(record->id, record);
}

void LikesOfflineProvider::persist_like_records() {
  std::vector<std::shared_ptr<LikeRecord>> records;
  uint64_t version;
  {
    MutexLock lock(records_->mutex);
    records.reserve(records_->by_id.size());
    for (const auto& entry : records_->by_id) records.push_back(entry.second);
    version = records_->version;
    records_->write_queued = false;
  }
  std::sort(records.begin(), records.end(),
            [](const auto& a, const auto& b) { return a->id < b->id; });
  {
    MutexLock lock(like_file_lock());
    // This state, or a newer one written by another store's runner, is on
    // the disk already.
    if (version <= records_->written_version) return;
  }
  std::string text;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i > 0) text += kRecordSeparator;
    LikeRecord copy = *records[i];
    tidejson::Json(like_record_to_json(copy).to_text()).write_to(text);
  }
  bool written;
  {
    MutexLock lock(like_file_lock());
    // Another store's write (on another runner) may have copied a newer
    // state, or the same, and written it meanwhile: never put an older one
    // back, nor write one twice.
    if (version <= records_->written_version) return;
    written = replace_record_file(file_path_, text);
    if (written) records_->written_version = version;
  }
  if (!written) {
    engine_foundation::log_error("persist_like_records: Can't open file for writing: %s",
                                 file_path_.c_str());
  }
}

void LikesOfflineProvider::async_persist_like_records() {
  {
    MutexLock lock(records_->mutex);
    // The queued write copies the map when it runs: it carries this change
    // too. So a burst of changes gives one write, two when the write starts
    // during the burst.
    if (records_->write_queued) return;
    records_->write_queued = true;
  }
  auto self = shared_from_this();
  task_runner_->post([self] { self->persist_like_records(); });
}

PublicChatPostsLikesOfflineProvider::PublicChatPostsLikesOfflineProvider(
    const std::string& directory,
    std::shared_ptr<engine_foundation::SingleThreadTaskRunner> task_runner)
    : LikesOfflineProvider(file_in_directory(directory, kPostsLikesFileName),
                           std::move(task_runner)) {}

void PublicChatPostsLikesOfflineProvider::set_post_like(const std::string& conversation_uri,
                                                        int32_t message_sequence, bool liked) {
  set_like_record(post_like_id(conversation_uri, message_sequence), liked);
}

std::shared_ptr<LikeRecord> PublicChatPostsLikesOfflineProvider::find_post_like(
    const std::string& conversation_uri, int32_t message_sequence) {
  return find_like_record(post_like_id(conversation_uri, message_sequence));
}

std::string PublicChatPostsLikesOfflineProvider::post_like_id(const std::string& conversation_uri,
                                                              int32_t message_sequence) {
  std::string id;
  post_like_id(conversation_uri, message_sequence, id);
  return id;
}

void PublicChatPostsLikesOfflineProvider::post_like_id(const std::string& conversation_uri,
                                                       int32_t message_sequence, std::string& id) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, message_sequence).ptr;
  id.assign(conversation_uri);
  id += ':';
  id.append(digits, end);
}

AdsLikesOfflineProvider::AdsLikesOfflineProvider(
    const std::string& directory,
    std::shared_ptr<engine_foundation::SingleThreadTaskRunner> task_runner)
    : LikesOfflineProvider(file_in_directory(directory, kAdsLikesFileName),
                           std::move(task_runner)) {}

void AdsLikesOfflineProvider::set_ad_like(const std::string& creative_id, bool liked) {
  set_like_record(creative_id, liked);
}

std::shared_ptr<LikeRecord> AdsLikesOfflineProvider::find_ad_like(const std::string& creative_id) {
  return find_like_record(creative_id);
}

}  // namespace feed
