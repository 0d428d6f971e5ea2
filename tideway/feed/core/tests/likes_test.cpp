// The likes stores: the like file's exact form, what a load keeps, the
// freshness bound, failed and cut-short writes, and stores sharing a file.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fakes.h"
#include "feed/likes_offline_provider.h"
#include "feed/record_file.h"
#include "feed_fakes.h"

namespace {

using feed::AdsLikesOfflineProvider;
using feed::LikesOfflineProvider;
using feed::PublicChatPostsLikesOfflineProvider;
using feed_fakes::files_in;

const std::string kSep = feed::kRecordSeparator;
// The outer quotes are part of the file: a record is a JSON string whose text is itself an object,
// hence the escaped quotes inside. The id is the conversation and the sequence joined by a colon,
// and the time is in milliseconds, equal to the clock's starting value in these tests.
const std::string kCats =
    R"("{\"id\": \"pg:cats:42\", \"isLiked\": 1, \"timestamp\": 1700000000000}")";
// The sequence is -1, so the id ends in ":-1". The time is 100,000 ms after that of kCats.
const std::string kDogs =
    R"("{\"id\": \"pg:dogs:-1\", \"isLiked\": 0, \"timestamp\": 1700000100000}")";

// Atomic because some tests make likes on a second thread while the main thread uses the same
// clock.
std::atomic<int64_t> g_now{1700000000000};
// A free function over a global, since the hook is set with a function pointer and could not carry
// a capture.
int64_t test_clock() { return g_now.load(); }

void write_file(const std::string& path, const std::string& text) {
  // A failed assertion returns from this helper alone; the calling test goes on with the failure
  // recorded.
  ASSERT_TRUE(feed::replace_record_file(path, text));
}

class LikesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The clock is global and tests move it, so each one has to start from the same time.
    g_now = 1700000000000;
    feed::set_like_clock_for_testing(&test_clock);
  }
  // Takes the fake clock out again, or later tests in the same program would go on reading a fixed
  // time.
  void TearDown() override { feed::set_like_clock_for_testing(nullptr); }

  // Builds a new store over the current value of dir. While another store of the same file lives,
  // the new one shares its records instead of reading the file.
  std::shared_ptr<PublicChatPostsLikesOfflineProvider> posts_store() {
    return std::make_shared<PublicChatPostsLikesOfflineProvider>(dir, runner);
  }
  std::string path() const { return dir + "/postslikes"; }

  fakes::ScopedLogCapture log;
  // Table-driven tests assign a new directory for each case, so that no file or shared record
  // passes from one case to the next.
  std::string dir = feed_fakes::make_temp_dir();
  // Queued writes wait until run_all(), which returns how many tasks it ran. The tests use this to
  // count writes and to choose when they happen.
  std::shared_ptr<fakes::ManualRunner> runner = std::make_shared<fakes::ManualRunner>();
};

TEST_F(LikesTest, PathsIdsAndFileNames) {
  // A directory with a trailing slash gives the same path as one without, so the two spellings
  // name one file.
  EXPECT_EQ(std::make_shared<PublicChatPostsLikesOfflineProvider>(dir + "/", runner)->file_path(),
            dir + "/postslikes");
  EXPECT_EQ(std::make_shared<AdsLikesOfflineProvider>(dir, runner)->file_path(), dir + "/adslikes");
  EXPECT_EQ(PublicChatPostsLikesOfflineProvider::post_like_id("pg:dogs", -1), "pg:dogs:-1");
  EXPECT_EQ(feed::file_in_directory("", "postslikes"), "/postslikes");
}

TEST_F(LikesTest, WritesRecordsInIdOrderAsQuotedObjectsAndAnEmptyStoreAsAnEmptyFile) {
  auto store = posts_store();
  // Called directly, this writes at once without the runner. A store with no records still creates
  // its file, with nothing in it.
  store->persist_like_records();
  EXPECT_TRUE(files_in(dir) == std::vector<std::string>{"postslikes"});
  EXPECT_EQ(feed_fakes::read_file(path()), "");

  // The record that sorts last is made first and with the later time, so the expected
  // cats-then-dogs order can come neither from insertion nor from the timestamps.
  g_now = 1700000100000;
  store->set_post_like("pg:dogs", -1, false);
  g_now = 1700000000000;
  store->set_post_like("pg:cats", 42, true);
  EXPECT_EQ(runner->run_all(), 1);  // one write carries both changes
  EXPECT_EQ(feed_fakes::read_file(path()), kCats + kSep + kDogs);
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"postslikes"});

  struct stat st {};
  ASSERT_EQ(stat(path().c_str(), &st), 0);
  // The mask leaves the permission bits: read and write for the owner, nothing for group and
  // others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LikesTest, LoadKeepsTheFirstOfAnIdAndSkipsPiecesThatAreNotRecords) {
  // A record without the outer quotes. It is valid JSON, but an object where a string is expected,
  // so a load skips it.
  const std::string bare = R"({"id": "pg:bare:1", "isLiked": 1, "timestamp": 1700000000000})";
  const std::string list_text = R"("[1, 2]")";
  // Same id as kCats with the opposite flag, so the flag found shows which of the two the load
  // kept.
  const std::string later_cats =
      R"("{\"id\": \"pg:cats:42\", \"isLiked\": 0, \"timestamp\": 1700000000000}")";
  struct Case {
    const char* name;
    bool has_file;
    std::string content;
    std::vector<std::string> ids;  // with liked flag: "id=1"
    // Log lines without the tag: a level letter, a space and the message. The loop below puts in
    // the tag and the real path. Text that is not JSON at all is skipped without a line, unlike
    // JSON of the wrong shape.
    std::vector<std::string> lines;
  } cases[] = {
      {"repeated id", true, kCats + kSep + later_cats, {"pg:cats:42=1"}, {}},
      {"trailing separator",
       true,
       kCats + kSep + kDogs + kSep,
       {"pg:cats:42=1", "pg:dogs:-1=0"},
       {}},
      {"bare object", true, bare + kSep + kDogs, {"pg:dogs:-1=0"}, {"e invalid like record json"}},
      {"not JSON", true, "{{{" + kSep + kCats, {"pg:cats:42=1"}, {}},
      {"string that is no object",
       true,
       list_text + kSep + kCats,
       {"pg:cats:42=1"},
       {"e invalid json structure"}},
      {"empty file", true, "", {}, {}},
      {"no file", false, "", {}, {"d load_like_records: Can't open file for reading: <path>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir = feed_fakes::make_temp_dir();
    if (c.has_file) write_file(path(), c.content);
    // Cleared after the fixture file is written and before the store is made, so the lines
    // compared belong to the load and the lookups.
    log.capture->clear();
    // This is 200,000 ms after kCats and 100,000 ms after kDogs: neither is in the future or past
    // its lifetime, so freshness cannot be why a record is absent.
    g_now = 1700000200000;  // both fixture records are a little old
    auto store = posts_store();
    std::vector<std::string> found;
    // Asked in the order the expected ids are listed, because the two vectors are compared element
    // by element.
    for (const char* id : {"pg:bare:1", "pg:cats:42", "pg:dogs:-1"}) {
      if (auto r = store->find_like_record(id))
        found.push_back(r->id + "=" + (r->liked ? "1" : "0"));
    }
    EXPECT_EQ(found, c.ids);
    std::vector<std::string> expected;
    for (auto line : c.lines) {
      auto at = line.find("<path>");
      if (at != std::string::npos) line.replace(at, 6, path());
      // The first two characters are the level and its space, so the tag goes in after them and
      // the message follows unchanged.
      expected.push_back(line.substr(0, 2) + "CorvelPlatformKit " + line.substr(2));
    }
    EXPECT_EQ(log.capture->lines(), expected);
    EXPECT_EQ(runner->run_all(), 0);  // nothing expired, nothing written
  }
}

TEST_F(LikesTest, ARecordIsFreshFromTheMillisecondItWasMadeToOneMonthAfter) {
  struct Case {
    const char* name;
    // How far the clock stands after the like when the lookup is made; -1 puts the lookup one
    // millisecond before the record's own time.
    int64_t age;
    bool fresh;
  } cases[] = {
      {"made this millisecond", 0, true},
      {"one ms old", 1, true},
      {"exactly the lifetime", feed::kLikeLifetimeMs, true},
      {"one ms past the lifetime", feed::kLikeLifetimeMs + 1, false},
      {"stamped in the future", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir = feed_fakes::make_temp_dir();
    const int64_t made = 1700000000000;
    g_now = made;
    auto store = posts_store();
    store->set_post_like("pg:cats", 42, true);
    // A second record of the same age, to show what the rewrite after an expired lookup still
    // holds.
    store->set_post_like("pg:dogs", -1, false);
    // Writes the two likes now, so the counts below cover just what the lookup queues.
    runner->run_all();
    g_now = made + c.age;
    auto found = store->find_post_like("pg:cats", 42);
    EXPECT_EQ(found != nullptr, c.fresh);
    if (c.fresh) {
      EXPECT_TRUE(found->liked);
      EXPECT_EQ(found->timestamp, made);
      EXPECT_EQ(runner->run_all(), 0);
    } else {
      // Finding the record expired removes it and queues one write. The dogs record is equally old
      // but was not looked up, so it is still in the file: expiry is applied to the record asked
      // for, not to the whole store.
      EXPECT_EQ(runner->run_all(), 1);
      const std::string dogs =
          R"("{\"id\": \"pg:dogs:-1\", \"isLiked\": 0, \"timestamp\": 1700000000000}")";
      EXPECT_EQ(feed_fakes::read_file(path()), dogs);
      EXPECT_FALSE(store->find_post_like("pg:cats", 42));
    }
  }
}

TEST_F(LikesTest, LikeThenUnlikeLeavesOneUnlikedRecordWithTheNewTime) {
  auto store = posts_store();
  store->set_post_like("pg:cats", 42, true);
  // The second change comes 5 ms later, so the time of the surviving record shows that it was
  // replaced rather than just having its flag flipped.
  g_now = g_now + 5;
  store->set_post_like("pg:cats", 42, false);
  auto found = store->find_post_like("pg:cats", 42);
  ASSERT_TRUE(found);
  EXPECT_FALSE(found->liked);
  EXPECT_EQ(found->timestamp, 1700000000005);
  runner->run_all();
  EXPECT_EQ(feed_fakes::read_file(path()),
            R"("{\"id\": \"pg:cats:42\", \"isLiked\": 0, \"timestamp\": 1700000000005}")");
}

TEST_F(LikesTest, AnUnwritableDirectoryLogsKeepsTheMemoryAndTheNextChangeRetries) {
  const std::string missing = dir + "/not-yet";
  auto store = std::make_shared<PublicChatPostsLikesOfflineProvider>(missing, runner);
  // Drops what making the store over an absent directory logged, leaving the failed write as the
  // one expected line.
  log.capture->clear();
  store->set_post_like("pg:cats", 42, true);
  runner->run_all();
  EXPECT_EQ(log.capture->lines(),
            std::vector<std::string>{"e CorvelPlatformKit persist_like_records: Can't open file "
                                     "for writing: " +
                                     missing + "/postslikes"});
  // The like is still found although nothing reached the disk.
  EXPECT_TRUE(store->find_post_like("pg:cats", 42));

  // Now the directory exists. The next change writes the whole set of records, so the like whose
  // write failed goes out with the new one.
  ASSERT_EQ(mkdir(missing.c_str(), 0700), 0);
  store->set_post_like("pg:dogs", -1, false);
  runner->run_all();
  const std::string text = feed_fakes::read_file(missing + "/postslikes");
  EXPECT_NE(text.find("pg:cats:42"), std::string::npos);
  EXPECT_NE(text.find("pg:dogs:-1"), std::string::npos);
}

TEST_F(LikesTest, AWriteCutShortLeavesTheOldFileWhole) {
  auto store = posts_store();
  store->set_post_like("pg:cats", 42, true);
  runner->run_all();
  const std::string before = feed_fakes::read_file(path());
  ASSERT_FALSE(before.empty());
  for (int i = 0; i < 50; ++i) store->set_post_like("pg:many", i, true);
  runner->run_all();  // leaves one queued write below
  // One more change, so that a write is waiting when the limit is set; without it the file would
  // already hold the current state and nothing would be written.
  store->set_post_like("pg:many", 50, true);
  // What the disk holds before the write that is cut short: the cats record and pg:many 0 to 49.
  const std::string longer = feed_fakes::read_file(path());

  // The file-size limit makes the write stop part-way, as a full disk or a
  // kill would.
  feed_fakes::with_file_size_limit(100, [&] { runner->run_all(); });

  EXPECT_EQ(feed_fakes::read_file(path()), longer);
  // The failed attempt leaves no temporary file behind either.
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"postslikes"});
  EXPECT_EQ(log.capture->messages().back(),
            "persist_like_records: Can't open file for writing: " + path());
}

TEST_F(LikesTest, StoresOfOneFileShareTheirRecordsAndNoWriteLosesALike) {
  // A runner for each store lets the test decide whose queued work runs first.
  auto other_runner = std::make_shared<fakes::ManualRunner>();
  auto first = posts_store();
  auto second = std::make_shared<PublicChatPostsLikesOfflineProvider>(dir, other_runner);
  first->set_post_like("pg:cats", 42, true);
  second->set_post_like("pg:dogs", -1, false);
  ASSERT_TRUE(second->find_post_like("pg:cats", 42));
  ASSERT_TRUE(first->find_post_like("pg:dogs", -1));

  // The second runner's write (newer) lands first; the first runner's older
  // copy must not put the file back.
  other_runner->run_all();
  runner->run_all();
  g_now = 1700000100000;
  // The dogs record is spelled out because both likes were made at the starting time, 100,000 ms
  // before the time in kDogs.
  EXPECT_EQ(
      feed_fakes::read_file(path()),
      kCats + kSep + R"("{\"id\": \"pg:dogs:-1\", \"isLiked\": 0, \"timestamp\": 1700000000000}")");

  // A store made while the others live joins their records without reading.
  write_file(path(), "");
  EXPECT_TRUE(posts_store()->find_post_like("pg:dogs", -1));
  // Once all are gone the next store reads the file again.
  first.reset();
  second.reset();
  // No store holds the records any more, so this one reads the file emptied above.
  EXPECT_FALSE(posts_store()->find_post_like("pg:dogs", -1));
}

// Counts the writes of like files; the first one can make a change of its
// own while it runs, as a like from another thread would.
std::atomic<int> g_writes{0};
std::function<void()> g_during_first_write;
void count_write(const std::string& path) {
  // The observer is global and may be told of other record files; those are not counted.
  if (path.find("likes") == std::string::npos) return;
  // The old value is 0 for the first write alone. The hook then runs on the writing thread, in the
  // middle of the write.
  if (g_writes++ == 0 && g_during_first_write) g_during_first_write();
}

TEST_F(LikesTest, QueuedWritesCollapseToTheNewestAndAStateOnTheDiskIsNotWrittenAgain) {
  // The counter is global, so a repeated run of the test has to start from zero again.
  g_writes = 0;
  feed::set_record_file_write_observer_for_testing(&count_write);
  auto other_runner = std::make_shared<fakes::ManualRunner>();
  auto store = posts_store();
  auto other = std::make_shared<PublicChatPostsLikesOfflineProvider>(dir, other_runner);
  // Two hundred changes through two stores of one file, with no runner allowed to work yet.
  for (int i = 0; i < 100; ++i) {
    store->set_post_like("pg:burst", i, true);
    other->set_post_like("pg:other", i, i % 2 == 0);
  }
  // One queued write, on whichever runner saw the first change, for both
  // stores of the file.
  EXPECT_EQ(runner->queued() + other_runner->queued(), 1u);
  // Made through the other store while a write is under way, so the running write cannot be
  // counted on to contain it.
  g_during_first_write = [&] { other->set_post_like("pg:late", 1, true); };
  // The runners are both drained because the single queued write, and the one that the late like
  // causes, may be on either.
  runner->run_all();
  other_runner->run_all();
  // The hook refers to the local variable other, which is reset below, so it must not stay
  // installed.
  g_during_first_write = nullptr;
  // The change made during the first write needed a second one.
  EXPECT_EQ(g_writes, 2);
  const std::string text = feed_fakes::read_file(path());
  for (const char* id : {"pg:burst:99", "pg:other:99", "pg:late:1"})
    EXPECT_NE(text.find(id), std::string::npos) << id;

  // The file holds this state: a write, queued or called, does nothing.
  store->persist_like_records();
  other->persist_like_records();
  EXPECT_EQ(g_writes, 2);
  // Nor does a write of the state a new store has just read.
  store.reset();
  other.reset();
  auto reread = posts_store();
  reread->persist_like_records();
  EXPECT_EQ(g_writes, 2);
  // A record that expired on lookup changes the state again.
  g_now = g_now + feed::kLikeLifetimeMs + 1;
  EXPECT_FALSE(reread->find_post_like("pg:late", 1));
  EXPECT_EQ(runner->run_all(), 1);
  EXPECT_EQ(g_writes, 3);
  feed::set_record_file_write_observer_for_testing(nullptr);
}

TEST_F(LikesTest, LikesFromOneThreadWhileAnotherLooksUpAndWrites) {
  auto store = posts_store();
  std::atomic<bool> done{false};
  std::thread liker([&] {
    for (int i = 0; i < 200; ++i) store->set_post_like("pg:race", i, i % 2 == 0);
    done = true;
  });
  int lookups = 0;
  // Goes on until the liker has finished and at least 200 lookups were made, so each of the 200
  // ids is asked for at least once even when the liker is quick.
  while (!done || lookups < 200) {
    // The result is ignored, as the like may not have been made yet; the point is that lookup,
    // like and write overlap.
    store->find_post_like("pg:race", lookups % 200);
    runner->run_all();
    ++lookups;
  }
  liker.join();
  // Takes care of a write queued after the loop's last run.
  runner->run_all();
  for (int i = 0; i < 200; ++i) {
    auto r = store->find_post_like("pg:race", i);
    ASSERT_TRUE(r);
    // The flag follows the index, 3 being unliked and 4 liked, so a record mixed up with its
    // neighbour would show.
    EXPECT_EQ(r->liked, i % 2 == 0);
  }
}

TEST_F(LikesTest, ReloadingTheFileWhileAnotherThreadLikesKeepsEveryLike) {
  auto store = posts_store();
  // Written first, so the reloads have a file to read from the start.
  store->set_post_like("pg:reload", 0, true);
  runner->run_all();
  std::atomic<bool> done{false};
  std::thread liker([&] {
    for (int i = 1; i < 200; ++i) store->set_post_like("pg:reload", i, true);
    done = true;
  });
  // Each load reads the file and the map's version while the liker changes
  // both; ThreadSanitizer reports any of it done without the map's lock.
  int loads = 0;
  // At least 20 loads, even when the liker ends before the loop has properly started.
  while (!done || loads < 20) {
    // The file may be older than memory at this moment; a load that replaced the records with the
    // file's would lose likes made since the last write.
    store->load_like_records();
    runner->run_all();
    ++loads;
  }
  liker.join();
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(store->find_post_like("pg:reload", i)) << i;
}

TEST_F(LikesTest, PostsAndAdsStoresWritingAtOnceEachWriteTheirOwnFile) {
  // The stores have the same directory and runner but different files, and each writes directly
  // from its own thread as well.
  auto posts = posts_store();
  auto ads = std::make_shared<AdsLikesOfflineProvider>(dir, runner);
  std::thread a([&] {
    for (int i = 0; i < 50; ++i) {
      posts->set_post_like("pg:cats", i, true);
      posts->persist_like_records();
    }
  });
  for (int i = 0; i < 50; ++i) {
    ads->set_ad_like("cr-" + std::to_string(i), true);
    ads->persist_like_records();
  }
  a.join();
  runner->run_all();
  // The trailing slash gives the same file path, as the first test checks.
  auto reread_posts = std::make_shared<PublicChatPostsLikesOfflineProvider>(dir + "/", runner);
  auto reread_ads = std::make_shared<AdsLikesOfflineProvider>(dir + "/", runner);
  EXPECT_TRUE(reread_posts->find_post_like("pg:cats", 49));
  EXPECT_TRUE(reread_ads->find_ad_like("cr-49"));
  // An ad's id in the posts store would mean that the two files or their records were mixed.
  EXPECT_FALSE(reread_posts->find_like_record("cr-49"));
}

}  // namespace
