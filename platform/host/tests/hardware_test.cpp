// hw_get_module on the host: libraries come only from the root's module
// directory, and what is missing or malformed is an error, never a crash.
#include <hardware/hardware.h>

#include <errno.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/host/testing/fixture.h"

namespace {

// Copies a built module library into the fixture's module directory as name.
void install(const hosttest::FixtureRoot& root, const char* built, const std::string& name) {
  root.mkdirs(HAL_LIBRARY_PATH);
  std::ifstream in(built, std::ios::binary);
  std::ofstream out(root.path(std::string(HAL_LIBRARY_PATH) + "/" + name), std::ios::binary);
  out << in.rdbuf();
}

TEST(HwGetModule, LoadsTheModuleRecordFromTheRootsModuleDirectory) {
  hosttest::FixtureRoot root;
  install(root, HW_TEST_MODULE, "testmod.default.so");
  const hw_module_t* module = nullptr;
  ASSERT_EQ(hw_get_module("testmod", &module), 0);
  ASSERT_NE(module, nullptr);
  EXPECT_STREQ(module->id, "testmod");
  EXPECT_EQ(module->tag, static_cast<uint32_t>(HARDWARE_MODULE_TAG));
  EXPECT_NE(module->dso, nullptr);
}

TEST(HwGetModule, ReportsWhatCannotBeLoadedAsNegativeErrno) {
  hosttest::FixtureRoot root;
  install(root, HW_TEST_MODULE, "other.default.so");  // its record says "testmod"
  install(root, HW_TEST_MODULE_NO_RECORD, "norecord.default.so");
  root.write(std::string(HAL_LIBRARY_PATH) + "/garbage.default.so", "not a library");
  struct Case {
    const char* id;
    int result;
  } cases[] = {
      {"missing", -ENOENT}, {"garbage", -ENOENT},    {"norecord", -EINVAL},
      {"other", -EINVAL},   {"../testmod", -EINVAL}, {"", -EINVAL},
  };
  for (const Case& c : cases) {
    const hw_module_t* module = nullptr;
    EXPECT_EQ(hw_get_module(c.id, &module), c.result) << c.id;
    EXPECT_EQ(module, nullptr) << c.id;
  }
}

}  // namespace
