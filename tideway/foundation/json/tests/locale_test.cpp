// Numbers are written and read the same way whatever LC_NUMERIC says. The
// test switches to a comma-decimal locale, building one with localedef in a
// temporary folder when the system has none installed.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tidejson/json.h"
#include "tidejson/parser.h"
#include "testsupport/temp_dir.h"

namespace tidejson {
namespace {

bool decimal_comma_active() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 2.5);
  return std::string(buf) == "2,5";
}

bool build_locale(const std::string& dir) {
  pid_t pid = fork();
  if (pid == 0) {
    std::string out = dir + "/de_DE.UTF-8";
    execlp("localedef", "localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Switches LC_NUMERIC to a comma-decimal locale; false when none can be had.
// A locale built here goes into built_dir, which the caller removes.
bool use_decimal_comma(std::string& built_dir) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr && decimal_comma_active()) return true;
  }
  built_dir = testsupport::make_temp_dir("/tmp/json_locale_XXXXXX");
  if (!build_locale(built_dir.c_str())) return false;
  setenv("LOCPATH", built_dir.c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr && decimal_comma_active();
}

TEST(JsonLocale, DecimalCommaChangesNoNumber) {
  const std::string text =
      "[0.10000000000000001, 2.5, -9.9999999999999995e-08, 1.0000000000000001e+300, 3]";
  std::string err;
  const Json before = from_text(text, err);
  ASSERT_EQ(err, "");
  ASSERT_EQ(before.to_text(), text);

  std::string built_dir;
  bool switched = use_decimal_comma(built_dir);
  if (!built_dir.empty()) std::filesystem::remove_all(built_dir);
  if (!switched) GTEST_SKIP() << "no comma-decimal locale available (localedef failed)";

  EXPECT_EQ(before.to_text(), text);
  EXPECT_EQ(Json(JsonList{0.1, 2.5, -1e-7, 1e300, 3}).to_text(), text);
  const Json after = from_text(text, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(after[1].as_number(), 2.5);
  EXPECT_EQ(after[2].as_number(), -1e-7);
  EXPECT_EQ(after.to_text(), text);
  EXPECT_EQ(from_text("2,5", err).get_type(), Json::null_type);
  EXPECT_EQ(err, "unexpected trailing ',' (44)");
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace tidejson
