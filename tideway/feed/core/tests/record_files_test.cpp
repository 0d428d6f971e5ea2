// The feed's record files through crashes: the one temporary file a killed
// write leaves, reused or removed by the next write or read, and a child
// process that writes the like file or the offline feed in a loop, killed
// at random points: the file is always one whole state and no temporary
// file outlives the next write.
//
// Its own test program: the child is a fork of a process with no other
// thread.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fakes.h"
#include "feed/feed_post_item.h"
#include "feed/feed_posts_offline_provider.h"
#include "feed/like_record.h"
#include "feed/likes_offline_provider.h"
#include "feed/record_file.h"
#include "feed_fakes.h"
#include "tidejson/parser.h"

namespace {

using feed::PublicChatPostsLikesOfflineProvider;
using feed_fakes::files_in;

// The pieces of a record file's text.
std::vector<std::string> pieces_of(const std::string& text) {
  std::vector<std::string> pieces;
  const std::string sep = feed::kRecordSeparator;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(sep, start);
    pieces.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return pieces;
    start = end + sep.size();
  }
}

std::atomic<int64_t> g_now{1700000000000};
int64_t test_clock() { return g_now.load(); }

class RecordFilesTest : public testing::Test {
 protected:
  void SetUp() override { feed::set_like_clock_for_testing(&test_clock); }
  void TearDown() override { feed::set_like_clock_for_testing(nullptr); }

  fakes::ScopedLogCapture log;
  std::string dir = feed_fakes::make_temp_dir();
  std::string path = dir + "/postslikes";
  std::string temporary = dir + "/postslikes.tmp";
};

TEST_F(RecordFilesTest, TheNextWriteReusesALeftoverAndTheNextReadRemovesIt) {
  EXPECT_EQ(feed::temporary_record_file(path), temporary);
  const std::string long_junk(5000, 'x');
  // A write reuses a leftover longer than its own text and leaves only the
  // file.
  ASSERT_TRUE(feed::replace_record_file(temporary, long_junk));
  ASSERT_TRUE(feed::replace_record_file(path, "new"));
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"postslikes"});
  EXPECT_EQ(feed_fakes::read_file(path), "new");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A read removes a leftover, also when the file itself is missing.
  std::string content;
  ASSERT_TRUE(feed::replace_record_file(temporary, long_junk));
  EXPECT_TRUE(feed::read_record_file(path, content));
  EXPECT_EQ(content, "new");
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"postslikes"});
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_TRUE(feed::replace_record_file(temporary, long_junk));
  EXPECT_FALSE(feed::read_record_file(path, content));
  EXPECT_TRUE(files_in(dir).empty());

  // A link planted under the temporary name is never written through, but
  // replaced by the write's own file.
  const std::string target = dir + "/target";
  ASSERT_TRUE(feed::replace_record_file(target, "keep"));
  ASSERT_EQ(symlink(target.c_str(), temporary.c_str()), 0);
  EXPECT_TRUE(feed::replace_record_file(path, "not through the link"));
  EXPECT_EQ(feed_fakes::read_file(target), "keep");
  EXPECT_EQ(feed_fakes::read_file(path), "not through the link");
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"postslikes", "target"}));
  // A read removes such a link too.
  ASSERT_EQ(symlink(target.c_str(), temporary.c_str()), 0);
  EXPECT_TRUE(feed::read_record_file(path, content));
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"postslikes", "target"}));
  EXPECT_EQ(feed_fakes::read_file(target), "keep");
}

TEST_F(RecordFilesTest, StoresRemoveTheLeftoverOfTheirFileWhenTheyLoad) {
  ASSERT_TRUE(feed::replace_record_file(temporary, "junk"));
  auto runner = std::make_shared<fakes::ManualRunner>();
  auto likes = std::make_shared<PublicChatPostsLikesOfflineProvider>(dir, runner);
  EXPECT_TRUE(files_in(dir).empty());

  auto io = std::make_shared<fakes::IoModel>(dir, dir);
  feed::FeedPostsOfflineProvider offline(io);
  ASSERT_TRUE(feed::replace_record_file(feed::temporary_record_file(offline.file_path()), "junk"));
  offline.fetch_feed_posts([](const std::shared_ptr<feed::FeedPostItemsCollection>&) {});
  EXPECT_TRUE(files_in(dir).empty());
}

// One kind of store file, written in a loop by a child process.
struct Writer {
  std::string file_name;
  // Writes state `generation` of the file; runs in the child.
  std::function<void(int generation)> write;
  // The generation of the whole state the file holds, or -1 when it holds
  // no whole state.
  std::function<int(const std::string& text)> generation_of;
};

constexpr int kRecords = 2000;
constexpr int kPosts = 1000;

Writer like_writer(const std::string& dir) {
  auto runner = std::make_shared<fakes::ManualRunner>();
  auto store = std::make_shared<std::shared_ptr<PublicChatPostsLikesOfflineProvider>>();
  return Writer{"postslikes",
                [=](int generation) {
                  if (!*store)
                    *store = std::make_shared<PublicChatPostsLikesOfflineProvider>(dir, runner);
                  // Every record of one state carries the generation as its time.
                  g_now = 1700000000000 + generation;
                  for (int i = 0; i < kRecords; ++i)
                    (*store)->set_post_like("pg:kill", i, generation % 2);
                  runner->run_all();
                },
                [](const std::string& text) {
                  std::set<int64_t> times;
                  std::set<std::string> ids;
                  for (const auto& piece : pieces_of(text)) {
                    std::string err;
                    auto record = feed::parse_like_record(tidejson::from_text(piece, err));
                    if (!record) return -1;
                    // The parent's own records come and go between rounds.
                    if (record->id.rfind("pg:kill:", 0) != 0) continue;
                    times.insert(record->timestamp);
                    ids.insert(record->id);
                  }
                  if (ids.size() != kRecords || times.size() != 1) return -1;
                  return static_cast<int>(*times.begin() - 1700000000000);
                }};
}

Writer offline_writer(const std::string& dir) {
  auto store =
      std::make_shared<feed::FeedPostsOfflineProvider>(std::make_shared<fakes::IoModel>(dir, dir));
  return Writer{
      feed::kOfflineFeedFileName,
      [=](int generation) {
        feed::FeedPostItemsCollection::Items items;
        for (int i = 0; i < kPosts; ++i) {
          auto item = std::make_shared<feed::FeedPostItem>();
          item->set_message_sequence(i);
          item->set_message_text("generation " + std::to_string(generation) +
                                 ", a post of some ordinary length to make the file larger");
          items.push_back(item);
        }
        auto collection = std::make_shared<feed::FeedPostItemsCollection>();
        collection->set_feed_post_items(items);
        store->persist_feed_posts(collection);
      },
      [](const std::string& text) {
        std::set<std::string> texts;
        int posts = 0;
        for (const auto& piece : pieces_of(text)) {
          std::string err;
          auto item = feed::parse_feed_post_item(tidejson::from_text(piece, err));
          if (!item || item->get_message_sequence() != posts++) return -1;
          texts.insert(item->get_message_text());
        }
        if (posts != kPosts || texts.size() != 1) return -1;
        return std::stoi(texts.begin()->substr(std::string("generation ").size()));
      }};
}

// Forks a child that writes generations 1, 2, ... of the file in a loop and
// sends one byte on `progress` after each; it dies with the test.
pid_t start_writer(const Writer& writer, int& progress) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(fds[0]);
    for (int generation = 1; generation < 1000000; ++generation) {
      writer.write(generation);
      const char done = 1;
      if (write(fds[1], &done, 1) != 1) _exit(1);
    }
    _exit(0);
  }
  close(fds[1]);
  progress = fds[0];
  return pid;
}

// Kills a writing child at random points, many rounds. After each kill the
// file holds one whole state that the child wrote and at most one temporary
// file lies beside it; after the next write (`next_write`, told whether to
// load the file first) only the file is left. Returns how many rounds found
// a temporary file.
int kill_rounds(const std::string& dir, const std::function<Writer()>& make_writer,
                const std::function<void(bool load_first)>& next_write, int rounds) {
  std::mt19937 random(std::random_device{}());
  const std::string file = make_writer().file_name;
  const std::string path = dir + "/" + file;
  int leftovers = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int progress = -1;
    const pid_t child = start_writer(make_writer(), progress);
    EXPECT_GT(child, 0);
    if (child <= 0) return leftovers;
    // Wait for one to three whole writes, timing the last one, then kill
    // the child somewhere within the time of one more.
    const int writes = 1 + static_cast<int>(random() % 3);
    auto last = std::chrono::steady_clock::now();
    std::chrono::nanoseconds interval{0};
    for (int i = 0; i < writes; ++i) {
      char byte;
      EXPECT_EQ(read(progress, &byte, 1), 1);
      const auto now = std::chrono::steady_clock::now();
      interval = now - last;
      last = now;
    }
    const auto at = last + std::chrono::nanoseconds(random() % (interval.count() + 1));
    while (std::chrono::steady_clock::now() < at) {
    }
    kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    close(progress);

    std::vector<std::string> others = files_in(dir);
    others.erase(std::remove(others.begin(), others.end(), file), others.end());
    EXPECT_LE(others.size(), 1u);
    if (!others.empty()) {
      EXPECT_EQ(others[0], file + ".tmp");
      ++leftovers;
    }
    EXPECT_GE(make_writer().generation_of(feed_fakes::read_file(path)), writes);
    next_write(round % 2 == 0);
    EXPECT_EQ(files_in(dir), std::vector<std::string>{file});
    if (testing::Test::HasFailure()) break;
  }
  return leftovers;
}

constexpr int kRounds = 60;

TEST_F(RecordFilesTest, AKilledLikeFileWriterLeavesAWholeFileAndNothingAfterTheNextWrite) {
  // The parent's own store, made before the child's: a write through it
  // does not load the file first.
  auto runner = std::make_shared<fakes::ManualRunner>();
  auto kept = std::make_shared<PublicChatPostsLikesOfflineProvider>(dir, runner);
  const int leftovers = kill_rounds(
      dir, [&] { return like_writer(dir); },
      [&](bool load_first) {
        if (load_first) kept->load_like_records();
        kept->set_post_like("pg:parent", 1, true);
        runner->run_all();
      },
      kRounds);
  RecordProperty("rounds", kRounds);
  RecordProperty("rounds_with_a_temporary_file", leftovers);
  std::printf("%d kills, %d left a temporary file\n", kRounds, leftovers);
}

TEST_F(RecordFilesTest, AKilledOfflineFeedWriterLeavesAWholeFileAndNothingAfterTheNextWrite) {
  auto io = std::make_shared<fakes::IoModel>(dir, dir);
  const int leftovers = kill_rounds(
      dir, [&] { return offline_writer(dir); },
      [&](bool load_first) {
        feed::FeedPostsOfflineProvider store(io);
        std::shared_ptr<feed::FeedPostItemsCollection> stored;
        if (load_first) {
          store.fetch_feed_posts([&](const auto& collection) { stored = collection; });
        } else {
          stored = std::make_shared<feed::FeedPostItemsCollection>();
          stored->set_feed_post_items({std::make_shared<feed::FeedPostItem>()});
        }
        store.persist_feed_posts(stored);
      },
      kRounds);
  RecordProperty("rounds", kRounds);
  RecordProperty("rounds_with_a_temporary_file", leftovers);
  std::printf("%d kills, %d left a temporary file\n", kRounds, leftovers);
}

}  // namespace
