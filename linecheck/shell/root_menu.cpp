// The root menu loop.
#include "shell/root_menu.h"

#include "base/log.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "shell/reboot.h"

// A row's position here is the chosen_item number in the logs and the value the page hint is
// worked out from. No entry stands for a single case, hence NO_CASE_ID throughout.
const case_row root_menu[ROOT_MENU_ROWS] = {
    {NO_CASE_ID, "> Board Auto Test", PCBA_auto_all_test},
    {NO_CASE_ID, "> Phone Auto Test", auto_all_test},
    {NO_CASE_ID, "> Board Single Test Item", show_pcba_test_menu},
    {NO_CASE_ID, "> Phone Single Test Item", show_phone_test_menu},
    {NO_CASE_ID, "> Proposed Items", show_suggestion_test_menu},
    {NO_CASE_ID, "> Phone Information", show_phone_info_menu},
    {NO_CASE_ID, "> Board Test Report", show_pcba_test_result},
    {NO_CASE_ID, "> Phone Test Report", show_phone_test_result},
    {NO_CASE_ID, "> Proposed Test Report", show_suggestion_test_result},
    {NO_CASE_ID, "< Reboot", phone_reboot},
    {NO_CASE_ID, "< Power Off", show_phone_poweroff},
    {NO_CASE_ID, "< Factory Reset", phone_shutdown},
};

int root_menu_iteration(const case_row* rows, int count, root_menu_state* state) {
  const char* items[UI_MAX_ITEMS + 1];
  // items has UI_MAX_ITEMS + 1 slots, so after this clamp the closing null at items[count] still
  // fits.
  if (count > UI_MAX_ITEMS) count = UI_MAX_ITEMS;
  for (int i = 0; i < count; i++) items[i] = rows[i].title;
  items[count] = nullptr;

  int chosen = ui_show_menu(ROOT_MENU_TITLE, items, 1, state->chosen_item, count);
  // Stored even when negative or out of range, and handed back to the menu on the next pass as the
  // previous choice.
  state->chosen_item = chosen;
  LOGD("%s: mmitest chosen_item = %d\n", "show_root_menu", chosen);
  // A negative result, an index past the list or a row without a handler runs nothing, but still
  // reaches the page hint below.
  if (chosen >= 0 && chosen < count && rows[chosen].handler != nullptr) {
    const case_row& row = rows[chosen];
    LOGD("%s: mmitest select menu = <%s>\n", "show_root_menu", row.title);
    time_t start = clock_wall();
    row.handler();
    int spent = (int)(clock_wall() - start);
    LOGD("%s: mmitest select menu = <%s> consume time = %d\n", "show_root_menu", row.title, spent);
    state->total_time += spent;
    LOGD("%s: mmitest select menu = <%s> total time consume = %d\n", "show_root_menu",
         ROOT_MENU_TITLE, state->total_time);
  }
  // With text_tp_rows at 8, item 3 passes 0 and item 9 passes 2. A negative result also passes 0.
  LOGD("%s: mmitest chosen_item = %d,text_tp_rows=%d\n", "show_root_menu", chosen, text_tp_rows);
  // Reopen on the page of the chosen item.
  ui_set_menu_change(chosen < text_tp_rows ? 0 : 2);
  return chosen;
}

void show_root_menu(void) {
  root_menu_state state = {-1, 0};
  for (;;) root_menu_iteration(root_menu, ROOT_MENU_ROWS, &state);
}
