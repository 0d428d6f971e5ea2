// The feed's reads: the offline store's read of 100 and of 1,000 stored
// posts, and parse_feed_posts of a 1 MB feed answer. Each "Bare" variant
// parses the same bytes as JSON only (the offline file piece by piece, the
// answer whole), so the difference is what building the items costs. Last,
// the stored feed as the app gets it at start (1,000 realistic posts, 300
// local likes merged) against a bare parse of the same pieces, in one run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine_foundation_gen/io_model.h"
#include "engine_foundation/single_thread_task_runner.h"
#include "feed/feed_post_item.h"
#include "feed/feed_posts_adapter.h"
#include "feed/feed_posts_offline_provider.h"
#include "feed/feed_posts_rest_provider.h"
#include "feed/likes_offline_provider.h"
#include "feed/record_file.h"
#include "tidejson/parser.h"
#include "testsupport/temp_dir.h"

namespace {

class DirIoModel final : public engine_foundation_gen::IoModel {
 public:
  explicit DirIoModel(std::string dir) : dir_(std::move(dir)) {}
  std::string get_application_cache_path() override { return dir_; }
  std::string get_application_permanent_path() override { return dir_; }

 private:
  std::string dir_;
};

// One post as the feed service sends it, with a link preview.
std::string post(int n) {
  const std::string seq = std::to_string(n);
  return R"({"type": 1, "data": {"groupId": "g)" + seq + R"(", "groupUri": "pg:group)" + seq +
         R"(", "creatorIcn": "icn)" + seq + R"(", "groupName": "Group )" + seq + R"(", "seq": )" +
         seq +
         R"(, "tok": "12345678901234", "date": 1500000000000, "txt": "a post of some ordinary length, )"
         R"(with a few words in it to read", "mediaType": 3, "objid": "obj)" +
         seq +
         R"(", "likeCount": 4, "isLiked": 0, "creatorName": "Ann", "clientInfo": "{\"Title\": \"T\", )"
         R"(\"URL\": \"https://www.example.org/a/b\", \"ThumbnailURL\": \"https://t.example.org/x.jpg\", )"
         R"(\"Type\": \"video\"}"}, "share": {"url": "https://s.example.org/p/)" +
         seq + R"("}})";
}

// A feed answer of at least `bytes` bytes.
std::string answer_of(size_t bytes) {
  std::string text = R"({"result": 0, "feed": [)";
  for (int n = 0; text.size() < bytes; ++n) text += (n ? ", " : "") + post(n);
  return text + "]}";
}

std::string make_dir() { return testsupport::make_temp_dir("/tmp/bench_feed_XXXXXX"); }

// A cache directory holding `count` stored posts.
struct StoredFeed {
  explicit StoredFeed(int count) : dir(make_dir()), store(std::make_shared<DirIoModel>(dir)) {
    feed::FeedPostItemsCollection::Items items;
    std::string err;
    for (int n = 0; n < count; ++n)
      items.push_back(feed::parse_feed_post_item(tidejson::from_text(post(n), err)));
    auto collection = std::make_shared<feed::FeedPostItemsCollection>();
    collection->set_feed_post_items(items);
    store.persist_feed_posts(collection);
  }
  ~StoredFeed() {
    ::unlink(store.file_path().c_str());
    ::rmdir(dir.c_str());
  }
  std::string dir;
  feed::FeedPostsOfflineProvider store;
};

void OfflineRead(benchmark::State& state) {
  StoredFeed stored(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    size_t items = 0;
    stored.store.fetch_feed_posts([&](const std::shared_ptr<feed::FeedPostItemsCollection>& c) {
      items = c->get_feed_post_items().size();
    });
    if (items != static_cast<size_t>(state.range(0))) state.SkipWithError("posts lost");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OfflineRead)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Reads a record file and parses each piece between its separators as
// JSON, nothing more; returns the number of pieces.
__attribute__((noinline)) size_t parse_record_pieces(const std::string& path) {
  std::string content;
  feed::read_record_file(path, content);
  const std::string sep = feed::kRecordSeparator;
  size_t start = 0, pieces = 0;
  for (;;) {
    const size_t end = content.find(sep, start);
    std::string err;
    auto value = tidejson::from_text(
        content.substr(start, end == std::string::npos ? end : end - start), err);
    benchmark::DoNotOptimize(value);
    ++pieces;
    if (end == std::string::npos) break;
    start = end + sep.size();
  }
  return pieces;
}

void OfflineReadBare(benchmark::State& state) {
  StoredFeed stored(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const size_t pieces = parse_record_pieces(stored.store.file_path());
    if (pieces != static_cast<size_t>(state.range(0))) state.SkipWithError("pieces lost");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(OfflineReadBare)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void ParseFeedPosts1MB(benchmark::State& state) {
  const std::string text = answer_of(1 << 20);
  for (auto _ : state) {
    std::string err;
    feed::FeedPostItemsCollection collection;
    const auto status =
        feed::FeedPostsRestProvider::parse_feed_posts(tidejson::from_text(text, err), collection);
    if (status != 0) state.SkipWithError("answer refused");
    benchmark::DoNotOptimize(collection);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(ParseFeedPosts1MB)->Unit(benchmark::kMillisecond);

void ParseFeedPosts1MBBare(benchmark::State& state) {
  const std::string text = answer_of(1 << 20);
  for (auto _ : state) {
    std::string err;
    auto value = tidejson::from_text(text, err);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(ParseFeedPosts1MBBare)->Unit(benchmark::kMillisecond);

// ---- The stored feed at start: the load with the likes merge against a
// bare parse of the same pieces.

// Runs posted closures at once (the likes merge queues no write while every
// record is fresh).
class InlineRunner final : public engine_foundation::SingleThreadTaskRunner {
 public:
  void post(const std::function<void()>& closure) override { closure(); }
};

// A message text of 100 to 300 bytes, some with quotes, a line break or
// non-ASCII letters.
std::string message_text(int n) {
  std::string text = "Post " + std::to_string(n) + ": ";
  if (n % 7 == 0) text += R"(\"quoted\" words and a line\nbreak, )";
  if (n % 5 == 0) text += R"(caf\u00e9 \u00fcber stra\u00dfe, café, )";
  const size_t length = 100 + static_cast<size_t>(n * 37 % 201);
  while (text.size() < length) text += "some ordinary words of a chat ";
  text.resize(length);
  return text;
}

// The stored form of the realistic feed: 1,000 posts with every field, a
// third with a link preview.
std::vector<std::shared_ptr<feed::FeedPostItem>> realistic_posts() {
  std::vector<std::shared_ptr<feed::FeedPostItem>> posts;
  for (int n = 0; n < 1000; ++n) {
    const std::string id = std::to_string(n);
    std::string err;
    const std::string text =
        R"({"type": 1, "data": {"groupId": "5f1c2a9e7d3b4c6a8e0f1a2b)" + id +
        R"(", "groupUri": "pg:public_group_of_people_)" + std::to_string(n % 40) +
        R"(", "creatorIcn": "d41d8cd98f00b204e9800998ecf8427e)" + id +
        R"(", "groupName": "A public group )" + std::to_string(n % 40) + R"(", "seq": )" + id +
        R"(, "tok": ")" + std::to_string(1500000000000000000LL + n * 7919LL) + R"(", "date": )" +
        std::to_string(1500000000000LL + n * 60000LL) + R"(, "txt": ")" + message_text(n) +
        R"(", "mediaType": )" +
        std::to_string(n % 3 == 0   ? 1
                       : n % 3 == 1 ? 3
                                    : 8) +
        R"(, "objid": "0a1b2c3d4e5f60718293a4b5c6d7e8f9)" + id + R"(", "likeCount": )" +
        std::to_string(n % 17) + R"(, "isLiked": )" + (n % 11 == 0 ? "1" : "0") +
        R"(, "creatorName": "Creator Name )" + id +
        R"("}, "share": {"url": "https://s.example.org/p/)" + id + R"("}})";
    auto item = feed::parse_feed_post_item(tidejson::from_text(text, err));
    if (!item) abort();
    if (n % 3 == 0) {
      auto preview = std::make_shared<feed::FeedPostUrlItem>();
      preview->set_title("A linked page about item " + id);
      preview->set_url("https://www.example.org/articles/2024/" + id + "/a-long-readable-slug");
      preview->set_thumbnail_url("https://t.example.org/thumbs/" + id + ".jpg");
      preview->set_media_type(feed_gen::feed_post_url_item_media_type::VIDEO);
      item->set_url(preview);
    }
    posts.push_back(item);
  }
  return posts;
}

// The cache directory with the realistic feed stored, and a likes store with
// 300 local likes and unlikes of its posts.
struct RealisticStart {
  RealisticStart()
      : dir(make_dir()),
        store(std::make_shared<DirIoModel>(dir)),
        likes(std::make_shared<feed::PublicChatPostsLikesOfflineProvider>(
            dir, std::make_shared<InlineRunner>())) {
    feed::FeedPostItemsCollection::Items items;
    for (auto& post : realistic_posts()) items.push_back(post);
    auto collection = std::make_shared<feed::FeedPostItemsCollection>();
    collection->set_feed_post_items(items);
    store.persist_feed_posts(collection);
    for (int n = 0; n < 1000; n += 3) {
      if (n / 3 >= 300) break;
      auto item = std::static_pointer_cast<feed::FeedPostItem>(items[n]);
      likes->set_post_like(item->get_conversation_uri(), item->get_message_sequence(), n % 2 == 0);
    }
  }
  ~RealisticStart() {
    ::unlink(store.file_path().c_str());
    ::unlink(likes->file_path().c_str());
    ::rmdir(dir.c_str());
  }

  // What the posts adapter does at start: the stored posts, the likes laid
  // over them.
  // Not inlined, so that a profiler can tell the two apart.
  __attribute__((noinline)) size_t load_with_merge() {
    size_t items = 0;
    store.fetch_feed_posts([&](const std::shared_ptr<feed::FeedPostItemsCollection>& collection) {
      feed::FeedPostsAdapter::merge_likes(*likes, collection);
      items = collection->get_feed_post_items().size();
    });
    return items;
  }

  // The same file read and split, each piece parsed as JSON and nothing
  // more.
  __attribute__((noinline)) size_t bare_parse() { return parse_record_pieces(store.file_path()); }

  std::string dir;
  feed::FeedPostsOfflineProvider store;
  std::shared_ptr<feed::PublicChatPostsLikesOfflineProvider> likes;
};

// Both in one run, in turns, so that both see the same machine: the
// counters are the mean time of each (microseconds) and their ratio.
void StoredFeedLoadWithMergeAgainstBareParse(benchmark::State& state) {
  RealisticStart start;
  using clock = std::chrono::steady_clock;
  clock::duration load{0}, bare{0};
  bool load_first = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool is_load = (turn == 0) == load_first;
      const auto begin = clock::now();
      const size_t n = is_load ? start.load_with_merge() : start.bare_parse();
      (is_load ? load : bare) += clock::now() - begin;
      if (n != 1000) state.SkipWithError("posts lost");
    }
    load_first = !load_first;
  }
  const double iterations = static_cast<double>(state.iterations());
  const double load_us = std::chrono::duration<double, std::micro>(load).count() / iterations;
  const double bare_us = std::chrono::duration<double, std::micro>(bare).count() / iterations;
  state.counters["load_us"] = load_us;
  state.counters["bare_us"] = bare_us;
  state.counters["ratio"] = load_us / bare_us;
}
BENCHMARK(StoredFeedLoadWithMergeAgainstBareParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
