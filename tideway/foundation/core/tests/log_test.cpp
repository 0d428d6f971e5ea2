#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine_foundation/file_logger_output.h"
#include "engine_foundation/log.h"
#include "fakes.h"
#include "testsupport/temp_dir.h"

namespace engine_foundation {
namespace {

// A fresh temporary directory, removed with its files afterwards.
class TempDir {
 public:
  TempDir() : path_(testsupport::make_temp_dir("/tmp/foundation_log_XXXXXX")) {}
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

class Log : public ::testing::Test {
 protected:
  void SetUp() override { remove_all_outputs(); }
  void TearDown() override { remove_all_outputs(); }
};

TEST_F(Log, EachLevelCallsItsOperationAndNamesItselfInTheFile) {
  TempDir dir;
  auto capture = std::make_shared<fakes::LogCapture>();
  add_output(capture);
  add_file_output(dir.path());

  struct Case {
    void (*function)(const char*, ...);
    const char* output_line;
    const char* file_line;
  };
  const Case cases[] = {
      {log_verbose, "v CorvelPlatformKit hello 1", "VERBOSE - CorvelPlatformKit - hello 1"},
      {log_debug, "d CorvelPlatformKit hello 1", "DEBUG - CorvelPlatformKit - hello 1"},
      {log_info, "i CorvelPlatformKit hello 1", "INFO - CorvelPlatformKit - hello 1"},
      {log_warn, "w CorvelPlatformKit hello 1", "WARN - CorvelPlatformKit - hello 1"},
      {log_error, "e CorvelPlatformKit hello 1", "ERROR - CorvelPlatformKit - hello 1"},
  };
  std::vector<std::string> want_output, want_file;
  for (const Case& c : cases) {
    c.function("hello %d", 1);
    want_output.push_back(c.output_line);
    want_file.push_back(c.file_line);
  }
  EXPECT_EQ(capture->lines(), want_output);
  EXPECT_EQ(read_lines(dir.path() + "/CorvelSDKLog.txt"), want_file);
}

TEST_F(Log, OutsideTextIsWrittenVerbatim) {
  auto capture = std::make_shared<fakes::LogCapture>();
  add_output(capture);
  log_debug("Get http request with url: %s", "http://h/100%s%n");
  EXPECT_EQ(capture->messages(),
            std::vector<std::string>{"Get http request with url: http://h/100%s%n"});
}

TEST_F(Log, LongMessagesAreCutTo999BytesForEveryOutput) {
  TempDir dir;
  auto capture = std::make_shared<fakes::LogCapture>();
  add_output(capture);
  add_file_output(dir.path());
  const std::string long_text(2000, 'x');
  log_info("%s", long_text.c_str());
  log_info("%s", std::string(999, 'y').c_str());

  const auto messages = capture->messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], std::string(999, 'x'));
  EXPECT_EQ(messages[1], std::string(999, 'y'));
  const auto lines = read_lines(dir.path() + "/CorvelSDKLog.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "INFO - CorvelPlatformKit - " + std::string(999, 'x'));
}

TEST_F(Log, OutputsAreCalledInRegistrationOrder) {
  std::vector<int> order;
  std::vector<std::shared_ptr<fakes::LogCapture>> outputs;
  for (int i = 0; i < 3; ++i) {
    auto output = std::make_shared<fakes::LogCapture>();
    output->on_line = [&order, i] { order.push_back(i); };
    add_output(output);
    outputs.push_back(output);
  }
  log_warn("one");
  log_warn("two");
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(Log, DirectoryWithOrWithoutTrailingSlashWritesTheSameFile) {
  TempDir dir;
  add_file_output(dir.path());
  add_file_output(dir.path() + "/");
  log_debug("twice");
  EXPECT_EQ(read_lines(dir.path() + "/CorvelSDKLog.txt"),
            (std::vector<std::string>{"DEBUG - CorvelPlatformKit - twice",
                                      "DEBUG - CorvelPlatformKit - twice"}));
}

TEST_F(Log, UnusableDirectoriesDropTheirLinesSilently) {
  TempDir dir;
  // A directory whose parent is a regular file cannot be written even by
  // root (the tests may run as root, so permissions would not stop it).
  const std::string regular_file = dir.path() + "/plain";
  std::ofstream(regular_file) << "x";
  const std::string file_name = "foundation_log_test_" + std::to_string(getpid()) + ".txt";

  auto capture = std::make_shared<fakes::LogCapture>();
  add_output(std::make_shared<FileLoggerOutput>(regular_file + "/sub", file_name));
  add_output(std::make_shared<FileLoggerOutput>("", file_name));
  add_output(capture);
  log_error("still here");

  EXPECT_EQ(capture->messages(), std::vector<std::string>{"still here"});
  struct stat st;
  EXPECT_NE(stat(("/" + file_name).c_str(), &st), 0) << "an empty directory must not mean /";
  EXPECT_TRUE(FileLoggerOutput("", file_name).path().empty());
}

TEST_F(Log, AThrowingOutputLosesOnlyThatLine) {
  auto thrower = std::make_shared<fakes::LogCapture>();
  auto after = std::make_shared<fakes::LogCapture>();
  add_output(thrower);
  add_output(after);
  thrower->fail = true;
  log_info("first");
  thrower->fail = false;
  log_info("second");
  EXPECT_EQ(after->messages(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(thrower->messages(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(Log, ALogCallFromInsideAnOutputIsDropped) {
  auto output = std::make_shared<fakes::LogCapture>();
  output->on_line = [] { log_error("nested"); };
  add_output(output);
  log_info("outer");
  output->on_line = nullptr;
  log_info("next");
  EXPECT_EQ(output->messages(), (std::vector<std::string>{"outer", "next"}));
}

TEST_F(Log, ConcurrentFileLinesStayWhole) {
  TempDir dir;
  add_file_output(dir.path());
  constexpr int kThreads = 4, kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        log_debug("thread %d line %d %s", t, i, std::string(100, 'a' + t).c_str());
      }
    });
  }
  for (auto& t : threads) {
    t.join();
  }
  const auto lines = read_lines(dir.path() + "/CorvelSDKLog.txt");
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
  std::set<std::string> want;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kLines; ++i) {
      want.insert("DEBUG - CorvelPlatformKit - thread " + std::to_string(t) + " line " +
                  std::to_string(i) + " " + std::string(100, 'a' + t));
    }
  }
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), want);
}

TEST_F(Log, DestroyingTheRegistryWhileOthersLogIsSafeAndSilencesIt) {
  auto capture = std::make_shared<fakes::LogCapture>();
  std::atomic<bool> stop{false};
  std::vector<std::thread> loggers;
  for (int t = 0; t < 3; ++t) {
    loggers.emplace_back([&stop] {
      while (!stop) {
        log_debug("busy");
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    add_output(std::make_shared<fakes::LogCapture>());
    add_output(capture);
    destroy_registry();
  }
  stop = true;
  for (auto& t : loggers) {
    t.join();
  }
  capture->clear();
  log_error("after destroy");
  EXPECT_TRUE(capture->messages().empty());

  // A call that is delivering when the registry is destroyed completes first.
  fakes::Latch inside, release;
  auto slow = std::make_shared<fakes::LogCapture>();
  slow->on_line = [&] {
    inside.open();
    release.wait();
  };
  add_output(slow);
  std::thread logger([] { log_info("slow line"); });
  ASSERT_TRUE(inside.wait());
  std::thread destroyer([] { destroy_registry(); });
  release.open();
  logger.join();
  destroyer.join();
  EXPECT_EQ(slow->messages(), std::vector<std::string>{"slow line"});
  log_info("gone");
  EXPECT_EQ(slow->messages(), std::vector<std::string>{"slow line"});
}

// Writes each message to standard error, where a death test can see it.
class StderrOutput final : public engine_foundation_gen::LoggerOutput {
 public:
  void d(const std::string&, const std::string& m) override { write(m); }
  void e(const std::string&, const std::string& m) override { write(m); }
  void i(const std::string&, const std::string& m) override { write(m); }
  void v(const std::string&, const std::string& m) override { write(m); }
  void w(const std::string&, const std::string& m) override { write(m); }

 private:
  static void write(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }
};

// Logs from its destructor, which runs among the static destructors at exit.
struct LogsAtExit {
  ~LogsAtExit() { log_error("logged during exit"); }
};

// Death tests run before every other test, so the forked child starts with
// the registry still unused.
TEST(LogDeathTest, LoggingStillWorksWhileStaticsAreDestroyedAtExit) {
  EXPECT_EXIT(
      {
        // Constructed before the registry exists: an ordinary static registry
        // would be destroyed before this object is.
        static LogsAtExit logs_at_exit;
        add_output(std::make_shared<StderrOutput>());
        std::exit(0);
      },
      testing::ExitedWithCode(0), "logged during exit");
}

}  // namespace
}  // namespace engine_foundation
