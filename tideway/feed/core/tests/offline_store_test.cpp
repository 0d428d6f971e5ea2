// The offline copy of the feed: its exact file, what is stored and what a
// read gives back, damaged and failed files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes.h"
#include "feed/feed_post_item.h"
#include "feed/feed_posts_offline_provider.h"
#include "feed/record_file.h"
#include "feed_fakes.h"
#include "tidejson/parser.h"

namespace {

using feed::FeedPostItemsCollection;
using feed::FeedPostsOfflineProvider;
using feed_gen::feed_post_item_type;

const std::string kSep = feed::kRecordSeparator;

// The full post of the feed service's answer (a link preview, media type 3,
// a token above 2^32).
const char kCatsPost[] = R"({"type": 1,
  "data": {"groupId": "g1", "groupUri": "pg:cats", "creatorIcn": "icn1", "groupName": "Cats",
           "seq": 42, "tok": "12345678901234", "date": 1500000000000, "txt": "hello",
           "mediaType": 3, "objid": "obj1", "likeCount": 0, "isLiked": 0, "creatorName": "Ann",
           "clientInfo": "{\"Title\": \"T\", \"URL\": \"https://www.example.org/a/b\", \"ThumbnailURL\": \"https://t.example.org/x.jpg\", \"Type\": \"video\"}"},
  "share": {"url": "https://s.example.org/p/1"}})";

// What the store writes for that post after a local like.
const char kStoredCats[] =
    R"({"data": {"clientInfo": "{\"ThumbnailURL\": \"https://t.example.org/x.jpg\", \"Title\": \"T\", \"Type\": \"video\", \"URL\": \"https://www.example.org/a/b\"}", "creatorIcn": "icn1", "creatorName": "Ann", "date": 1500000000000, "groupId": "g1", "groupName": "Cats", "groupUri": "pg:cats", "isLiked": 1, "likeCount": 1, "mediaType": 3, "objid": "obj1", "seq": 42, "tok": "12345678901234", "txt": "hello"}, "share": {"url": "https://s.example.org/p/1"}, "type": 1})";

// A text that does not parse fails the test here but still returns null, so callers go on with a
// null item. An unknown type does parse: it becomes an item too.
std::shared_ptr<feed::FeedPostItem> item_of(const std::string& text) {
  std::string err;
  auto item = feed::parse_feed_post_item(tidejson::from_text(text, err));
  EXPECT_TRUE(item) << text;
  return item;
}

std::shared_ptr<FeedPostItemsCollection> collection_of(const std::vector<std::string>& texts) {
  FeedPostItemsCollection::Items items;
  for (const auto& text : texts) items.push_back(item_of(text));
  auto collection = std::make_shared<FeedPostItemsCollection>();
  collection->set_feed_post_items(items);
  return collection;
}

class OfflineStoreTest : public testing::Test {
 protected:
  // The completion holds a pointer to the fixture, so it must not be called after the test has
  // ended.
  FeedPostsOfflineProvider::Completion keep() {
    return [this](const std::shared_ptr<FeedPostItemsCollection>& c) {
      ++calls;
      delivered = c;
    };
  }
  // The items a read delivers (the read must complete before it returns).
  FeedPostItemsCollection::Items read() {
    // Clears the last result, so a read that delivers nothing cannot pass with the one before it.
    calls = 0;
    delivered.reset();
    store.fetch_feed_posts(keep());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(delivered);
    // A null delivery has already been reported as a failure above; the empty list just lets the
    // caller carry on without a crash.
    return delivered ? delivered->get_feed_post_items() : FeedPostItemsCollection::Items{};
  }
  std::string path() const { return cache + "/" + feed::kOfflineFeedFileName; }

  fakes::ScopedLogCapture log;
  std::string cache = feed_fakes::make_temp_dir();
  // Must stay below cache, since members are initialised in the order they are declared. The
  // permanent path does not exist, so a store that used it instead of the cache would fail these
  // tests.
  FeedPostsOfflineProvider store{std::make_shared<fakes::IoModel>(cache + "/", "/nonexistent")};
  int calls = 0;
  std::shared_ptr<FeedPostItemsCollection> delivered;
};

TEST_F(OfflineStoreTest, WritesPostsAsObjectTextJoinedBySeparatorsAndLeavesMarkersOut) {
  EXPECT_EQ(store.file_path(), path());
  // A post, a marker (type 2) and an entry of an unknown type (7). The marker is not written,
  // while the unknown entry is stored as type 0 with no other fields.
  auto collection = collection_of({kCatsPost, R"({"type": 2})", R"({"type": 7})"});
  // The setters are reached through the concrete class. The cast is unchecked and holds because
  // item_of builds feed::FeedPostItem objects.
  auto post = std::static_pointer_cast<feed::FeedPostItem>(collection->get_feed_post_items()[0]);
  post->set_is_liked_by_current_user(true);
  post->set_like_count(1);
  store.persist_feed_posts(collection);
  // The stored text differs from the input in three ways: the keys are sorted, also inside
  // clientInfo, the like fields show the local change from 0 to 1, and the marker is gone.
  EXPECT_EQ(feed_fakes::read_file(path()), kStoredCats + kSep + R"({"type": 0})");
}

TEST_F(OfflineStoreTest, AStoredPostComesBackWithItsLikesTokenAndLinkPreview) {
  auto collection = collection_of({kCatsPost, R"({"type": 9})"});
  auto post = std::static_pointer_cast<feed::FeedPostItem>(collection->get_feed_post_items()[0]);
  post->set_is_liked_by_current_user(true);
  post->set_like_count(7);
  store.persist_feed_posts(collection);

  auto items = read();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->get_like_count(), 7);
  EXPECT_TRUE(items[0]->get_is_liked_by_current_user());
  // The file holds the token as a string; here it comes back as a number too large for 32 bits
  // with no digit lost.
  EXPECT_EQ(items[0]->get_message_token(), 12345678901234);
  ASSERT_TRUE(items[0]->get_url());
  EXPECT_EQ(items[0]->get_url()->get_url(), "https://www.example.org/a/b");
  EXPECT_EQ(items[0]->get_url()->get_domain(), "example.org");
  // The unknown entry comes back as its type with the defaults.
  EXPECT_EQ(items[1]->get_item_type(), feed_post_item_type::UNKNOWN);
  // -1 means "not given" for the sequence and the like count, which keeps it apart from a real 0.
  EXPECT_EQ(items[1]->get_message_sequence(), -1);
  EXPECT_EQ(items[1]->get_like_count(), -1);
  EXPECT_FALSE(items[1]->get_url());
}

TEST_F(OfflineStoreTest, OnlyMarkersOrNothingKeepThePreviousFile) {
  store.persist_feed_posts(collection_of({kCatsPost}));
  const std::string before = feed_fakes::read_file(path());
  // Neither a list of markers nor an empty one has anything to store; replacing the file would
  // throw away the last useful feed.
  store.persist_feed_posts(collection_of({R"({"type": 2})", R"({"type": 2})"}));
  store.persist_feed_posts(std::make_shared<FeedPostItemsCollection>());
  EXPECT_EQ(feed_fakes::read_file(path()), before);
  EXPECT_EQ(read().size(), 1u);
}

TEST_F(OfflineStoreTest, ReadsOfDamagedEmptyAndMissingFiles) {
  // Damage is treated in two ways. A piece that is not JSON gives up the whole file: the good
  // first post is not delivered and the file is removed. A piece that is JSON but no object is
  // skipped with a log line, so the posts around it are delivered and the file stays. An empty
  // file is a valid feed of no items.
  struct Case {
    const char* name;
    bool has_file;
    std::string content;
    size_t items;
    bool file_kept;
    std::vector<std::string> messages;
  } cases[] = {
      {"second piece not JSON",
       true,
       std::string(kStoredCats) + kSep + "{\"type\": 1",
       0,
       false,
       {"Fetch feed posts offline request"}},
      {"a piece that is no object",
       true,
       std::string(kStoredCats) + kSep + "[1]" + kSep + "{\"type\": 0}",
       2,
       true,
       {"Fetch feed posts offline request", "invalid json item type"}},
      {"empty file", true, "", 0, true, {"Fetch feed posts offline request"}},
      {"no file",
       false,
       "",
       0,
       false,
       {"Fetch feed posts offline request",
        "fetch_feed_posts: Can't open file for reading: <path>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(path().c_str());
    if (c.has_file) {
      ASSERT_TRUE(feed::replace_record_file(path(), c.content));
    }
    // Cleared last, so the messages compared come from the read alone.
    log.capture->clear();
    EXPECT_EQ(read().size(), c.items);
    // F_OK asks whether the file exists and nothing more. For the case without a file it also
    // shows that a read does not create one.
    EXPECT_EQ(::access(path().c_str(), F_OK) == 0, c.file_kept);
    std::vector<std::string> expected;
    for (auto m : c.messages) {
      auto at = m.find("<path>");
      if (at != std::string::npos) m.replace(at, 6, path());
      expected.push_back(m);
    }
    EXPECT_EQ(log.capture->messages(), expected);
  }
}

TEST_F(OfflineStoreTest, AFailedWriteLogsAndLeavesTheOldFile) {
  // A small file, well within the limit set below, to be the old content that must survive.
  store.persist_feed_posts(collection_of({R"({"type": 0})"}));
  const std::string before = feed_fakes::read_file(path());
  // Three full posts take far more than the 200 bytes allowed, so the write stops before its end.
  auto big = collection_of({kCatsPost, kCatsPost, kCatsPost});
  log.capture->clear();
  feed_fakes::with_file_size_limit(200, [&] { store.persist_feed_posts(big); });
  EXPECT_EQ(feed_fakes::read_file(path()), before);
  EXPECT_EQ(log.capture->messages(),
            std::vector<std::string>{"persist_feed_posts: Can't open file for writing: " + path()});

  // The cache directory does not exist here, so the write fails for another reason; it is logged
  // once and does not throw.
  FeedPostsOfflineProvider nowhere{std::make_shared<fakes::IoModel>(cache + "/gone", "")};
  log.capture->clear();
  nowhere.persist_feed_posts(big);
  EXPECT_EQ(log.capture->messages().size(), 1u);
}

TEST_F(OfflineStoreTest, ClearRemovesTheFileAndIsQuietWhenThereIsNone) {
  store.persist_feed_posts(collection_of({kCatsPost}));
  store.clear_offline_storage();
  EXPECT_NE(::access(path().c_str(), F_OK), 0);
  // Leaves just the second call's messages, the one that finds no file to remove.
  log.capture->clear();
  store.clear_offline_storage();
  EXPECT_TRUE(log.capture->messages().empty());
}

}  // namespace
