// The feed's reads: the offline store's read of 100 and of 1,000 stored
// posts, and parse_feed_posts of a 1 MB feed answer. Each "Bare" variant
// parses the same bytes as JSON only (the offline file piece by piece, the
// answer whole), so the difference is what building the items costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "engine_foundation_gen/io_model.h"
#include "feed/feed_post_item.h"
#include "feed/feed_posts_offline_provider.h"
#include "feed/feed_posts_rest_provider.h"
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

void OfflineReadBare(benchmark::State& state) {
  StoredFeed stored(static_cast<int>(state.range(0)));
  const std::string sep = feed::kRecordSeparator;
  for (auto _ : state) {
    std::string content;
    feed::read_record_file(stored.store.file_path(), content);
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

}  // namespace

BENCHMARK_MAIN();
