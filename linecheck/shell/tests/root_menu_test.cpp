// The root menu loop with stub handlers, driven by a scripted operator.
#include "shell/root_menu.h"

#include <gtest/gtest.h>
#include <linux/input.h>

#include <string>
#include <vector>

#include "cases/tests/ui_script.h"
#include "platform/host/testing/log_capture.h"

namespace {

int calls[20];
OperatorScript* script_for_handlers;
template <int N>
int counting_handler(void) {
  calls[N]++;
  script_for_handlers->clock().advance_ms(3000);  // each handler takes 3 s
  return 0;
}

const case_row kRows[20] = {
    {0, "> Row 0", counting_handler<0>},   {0, "> Row 1", counting_handler<1>},
    {0, "> Row 2", counting_handler<2>},   {0, "> Row 3", nullptr},
    {0, "> Row 4", counting_handler<4>},   {0, "> Row 5", counting_handler<5>},
    {0, "> Row 6", counting_handler<6>},   {0, "> Row 7", counting_handler<7>},
    {0, "> Row 8", counting_handler<8>},   {0, "> Row 9", counting_handler<9>},
    {0, "> Row 10", counting_handler<10>}, {0, "> Row 11", counting_handler<11>},
    {0, "> Row 12", counting_handler<12>}, {0, "> Row 13", counting_handler<13>},
    {0, "> Row 14", counting_handler<14>}, {0, "> Row 15", counting_handler<15>},
    {0, "> Row 16", counting_handler<16>}, {0, "> Row 17", counting_handler<17>},
    {0, "> Row 18", counting_handler<18>}, {0, "> Row 19", counting_handler<19>},
};

struct RootMenu : ::testing::Test {
  MemoryScreen screen;  // 720 x 1280: 14 rows a page
  OperatorScript script;
  hosttest::LogCapture log;
  root_menu_state state = {-1, 0};
  void SetUp() override {
    memset(calls, 0, sizeof(calls));
    script_for_handlers = &script;
    ui_set_menu_change(0);
  }
  void keys(std::vector<int> ks) {
    for (int k : ks) script.press(k);
  }
};

TEST_F(RootMenu, RunsTheChosenHandlerAndLogsItsTime) {
  keys({KEY_VOLUMEDOWN, KEY_VOLUMEDOWN, KEY_VOLUMEUP});
  EXPECT_EQ(root_menu_iteration(kRows, 12, &state), 2);
  EXPECT_EQ(calls[2], 1);
  EXPECT_TRUE(log.contains("mmitest select menu = <> Row 2> consume time = 3")) << log.dump();
  keys({KEY_VOLUMEUP});
  EXPECT_EQ(root_menu_iteration(kRows, 12, &state), 2) << "reopens on the chosen item";
  EXPECT_EQ(calls[2], 2);
  EXPECT_EQ(state.total_time, 6);
  EXPECT_TRUE(
      log.contains("mmitest select menu = <* Velmora Factory Test > total time consume = 6"));
}

TEST_F(RootMenu, RowsWithoutAHandlerOrOutsideTheMenuRunNothing) {
  struct {
    const char* name;
    int initial;
    int key;
    int chosen;
  } cases[] = {
      {"a row without a handler", -1, 4, 3},  // touch on row 4: item 3
      // A selection left over from a longer menu: the menu hands it back, and
      // row 15 of the table lies past the 12 rows shown.
      {"an index past the rows", 15, KEY_VOLUMEUP, 15},
  };
  for (const auto& c : cases) {
    state = {c.initial, 0};
    log.clear();
    keys({c.key});
    EXPECT_EQ(root_menu_iteration(kRows, 12, &state), c.chosen) << c.name;
    int total = 0;
    for (int n : calls) total += n;
    EXPECT_EQ(total, 0) << c.name;
    EXPECT_FALSE(log.contains("consume time")) << c.name;
  }
}

TEST_F(RootMenu, ReopensOnThePageOfTheChosenItem) {
  // Item 15 lies on the second page (14 rows a page): the next iteration
  // opens there with it highlighted, and a touch on row 1 chooses item 14.
  keys({KEY_VIRTUAL_NEXT, KEY_VOLUMEDOWN, KEY_VOLUMEUP});
  EXPECT_EQ(root_menu_iteration(kRows, 20, &state), 15);
  EXPECT_EQ(ui_get_menu_change(), 2);
  keys({1});
  EXPECT_EQ(root_menu_iteration(kRows, 20, &state), 14);
  EXPECT_EQ(calls[14], 1);
  keys({KEY_VOLUMEUP});
  EXPECT_EQ(root_menu_iteration(kRows, 20, &state), 14);
  EXPECT_EQ(ui_get_page_shown(), 1);
}

TEST(RootMenuTable, HoldsTheTwelveEntriesInOrder) {
  const char* titles[] = {"> Board Auto Test",
                          "> Phone Auto Test",
                          "> Board Single Test Item",
                          "> Phone Single Test Item",
                          "> Proposed Items",
                          "> Phone Information",
                          "> Board Test Report",
                          "> Phone Test Report",
                          "> Proposed Test Report",
                          "< Reboot",
                          "< Power Off",
                          "< Factory Reset"};
  for (int i = 0; i < ROOT_MENU_ROWS; i++) {
    EXPECT_STREQ(root_menu[i].title, titles[i]);
    EXPECT_EQ(root_menu[i].id, 0);
    EXPECT_NE(root_menu[i].handler, nullptr);
  }
  EXPECT_STREQ(ROOT_MENU_TITLE, "* Velmora Factory Test ");
}

}  // namespace
