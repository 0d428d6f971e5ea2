// Vibrator and backlight test (cases 4 and 5, one verdict): the vibrator
// runs while the LCD and key backlights step down; judged by the operator.
#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/panel_nodes.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"

namespace {

const int kVibrateMs = 2500;
const int kSteps = 5;
const int kStepMs = 500;

// A backlight whose maximum is unknown is left alone: writing -1 or 0 to it
// would switch the panel off while the operator still has to judge.
bool usable(const char* caller, const char* name, int max) {
  if (max > 0) return true;
  LOGE("%s: %s maximum is %d, leaving its brightness alone\n", caller, name, max);
  return false;
}

}  // namespace

int test_vb_bl_start(void) {
  int key_max = max_key_backlight();
  int lcd_max = max_lcd_backlight();
  LOGD("%s: mmitest key_max=%d, lcd_max=%d\n", __func__, key_max, lcd_max);
  bool key_ok = usable(__func__, "key backlight", key_max);
  bool lcd_ok = usable(__func__, "lcd backlight", lcd_max);

  ui_clear_screen();
  ui_set_title("> Test Vibrator & Backlight");
  ui_set_style_colour(UI_STYLE_TITLE_TEXT);
  int row = ui_draw_text_line(2, 0, "The Backlight is Changing!");
  row = ui_draw_text_line(row, 0, "Start Shaking");
  gr_flip();

  enable_vibrator(kVibrateMs);
  for (int i = 0; i < kSteps; i++) {
    if (lcd_ok) en_lcd_backlight(lcd_max >> i);
    if (key_ok) en_key_backlight(key_max >> i);
    clock_sleep_ms(kStepMs);
  }

  ui_set_style_colour(UI_STYLE_GREEN);
  ui_draw_text_line(row, 0, "Stop Shaking");
  gr_flip();
  if (lcd_ok) en_lcd_backlight(lcd_max);
  if (key_ok) en_key_backlight(0);

  int ret = ui_handle_button("PASS", nullptr, "FAIL");
  set_case_result(CASE_BACKLIGHT, ret);
  set_case_result(CASE_VIBRATOR, ret);
  return ret;
}
