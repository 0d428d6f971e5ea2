// Logging levels, soft error reports and their glog lines.
#include <android/log.h>
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "effects/logger.h"
#include "effects/soft_error.h"
#include "test_support.h"

namespace {

using effects_test::AndroidLine;

// Checks where log levels and soft errors end up: the Android log, the soft error hook and glog.
// Each test sets up its recorders first, logs, and then compares what was recorded, so a recorder
// must exist before the call it observes. GlogSink stays registered with glog for its own lifetime
// and keeps each delivered message as a severity and text pair. The severity that ends the process
// is tested apart, in a forked child.
class GlogSink : public google::LogSink {
 public:
  GlogSink() { google::AddLogSink(this); }
  ~GlogSink() override { google::RemoveLogSink(this); }
  void send(google::LogSeverity severity, const char*, const char*, int, const struct ::tm*,
            const char* message, size_t length) override {
    std::lock_guard<std::mutex> lock(mutex);
    // glog passes a pointer and a length, so the length, not a terminating null, bounds the copy.
    lines.push_back({severity, std::string(message, length)});
  }
  std::mutex mutex;
  std::vector<std::pair<google::LogSeverity, std::string>> lines;
};

class Logging : public testing::Test {
 protected:
  // Filtering by tag keeps lines that other code logs out of the counts below.
  std::vector<AndroidLine> engineLines() { return log.linesOf("nuvex-graphics-engine"); }
  effects_test::AndroidLog log;
};

TEST_F(Logging, WritesEachLevelAtItsAndroidPriorityUnderTheEngineTag) {
  const struct {
    int level;
    int priority;
  } cases[] = {{1, ANDROID_LOG_ERROR},
               {2, ANDROID_LOG_WARN},
               {3, ANDROID_LOG_INFO},
               {4, ANDROID_LOG_VERBOSE}};
  nuvex::platform::AndroidLogger logger;
  for (const auto& c : cases) {
    // Drops the previous level's line; without this the second pass would find two lines and fail
    // the size check.
    log.start();
    effects_test::SoftErrors errors;
    logger.log(c.level, "frame %d of %s", 7, "camera");
    std::vector<AndroidLine> lines = engineLines();
    // ASSERT rather than EXPECT: the test must stop here before lines[0] is read from an empty
    // vector.
    ASSERT_EQ(lines.size(), 1u) << "level " << c.level;
    EXPECT_EQ(lines[0].priority, c.priority) << "level " << c.level;
    EXPECT_EQ(lines[0].message, "frame 7 of camera");
    EXPECT_EQ(errors.count(), 0u);
  }
}

TEST_F(Logging, AnUnknownLevelIsAnAssertionAndLogsAtInfo) {
  effects_test::SoftErrors errors;
  nuvex::platform::AndroidLogger logger;
  // 7 lies outside the levels 1 to 4 tested above; the text must still be logged once, besides the
  // report.
  logger.log(7, "odd level");
  std::vector<AndroidLine> lines = engineLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].priority, ANDROID_LOG_INFO);
  EXPECT_EQ(lines[0].message, "odd level");
  std::vector<qzjni::SoftErrorReport> reports = errors.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].severity, 2);
  EXPECT_EQ(reports[0].category, "app");
  // rfind from position 0 can match only at index 0, so this tests the prefix and leaves the line
  // number after it free to change.
  EXPECT_EQ(reports[0].message.rfind("Assert triggered on line: ", 0), 0u) << reports[0].message;
  EXPECT_NE(reports[0].message.find("logger.cpp"), std::string::npos) << reports[0].message;
}

TEST(SoftError, ReportsTheFormattedMessageToTheKitAndToGlog) {
  effects_test::SoftErrors errors;
  GlogSink sink;
  nuvex::reportSoftErrorf("f.cpp", "fn", 12, 2, "app", "%s", "x");
  std::vector<qzjni::SoftErrorReport> reports = errors.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].message, "x");
  // No argument of the call supplies 1000; the reporting code has to fill it in.
  EXPECT_EQ(reports[0].value, 1000u);
  EXPECT_FALSE(reports[0].hasException);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].second, "[app] : x");
  EXPECT_EQ(sink.lines[0].first, google::GLOG_ERROR);
}

TEST(SoftError, ReportsALongMessageWholeAndAnEmptyOneNotAtAll) {
  effects_test::SoftErrors errors;
  GlogSink sink;
  const std::string longText(600, 'q');
  // Formats to 601 characters; the closing "!" would be lost if the text were cut to a shorter
  // buffer.
  nuvex::reportSoftErrorf("f.cpp", "fn", 1, 2, "app", "%s!", longText.c_str());
  // The format is not empty but its result is, so both counts below must stay at one.
  nuvex::reportSoftErrorf("f.cpp", "fn", 1, 2, "app", "%s", "");
  std::vector<qzjni::SoftErrorReport> reports = errors.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].message, longText + "!");
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].second, "[app] : " + longText + "!");
}

TEST(SoftError, MapsSeverityToGlogSeverity) {
  // Severity 3 is left out because it ends the process; 0 and 4 both fall to INFO.
  const struct {
    int severity;
    google::LogSeverity glog;
  } cases[] = {{1, google::GLOG_WARNING},
               {2, google::GLOG_ERROR},
               {0, google::GLOG_INFO},
               {4, google::GLOG_INFO}};
  for (const auto& c : cases) {
    GlogSink sink;
    nuvex::logSoftError(c.severity, "cat", "m");
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].first, c.glog) << "severity " << c.severity;
    EXPECT_EQ(sink.lines[0].second, "[cat] : m");
  }
}

TEST(SoftErrorDeathTest, SeverityThreeEndsTheProcess) {
  // No threads run here; forking without re-running the binary also works
  // under a user-mode emulator.
  testing::FLAGS_gtest_death_test_style = "fast";
  // The pattern is a regular expression matched against the child's stderr, hence the escaped
  // brackets.
  EXPECT_DEATH(nuvex::logSoftError(3, "app", "fatal one"), "\\[app\\] : fatal one");
}

}  // namespace
