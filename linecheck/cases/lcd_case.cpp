// LCD test (case 0): full-screen colours, judged by the operator.
#include "base/case_ids.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"

int test_lcd(void) {
  static const int kColours[][3] = {
      {255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
  };
  ui_clear_screen();
  for (const auto& c : kColours) {
    lcd_fill_colour(c[0], c[1], c[2]);
    gr_flip();
    clock_sleep_ms(500);
  }

  ui_clear_screen();
  ui_set_title("> Test Lcd");
  ui_set_style_colour(UI_STYLE_TEXT);
  int row = ui_draw_text_line(2, 0, "Test Finish!!");
  ui_set_style_colour(UI_STYLE_GREEN);
  ui_draw_text_line(row, 0, "White/black/red/green/blue on Screen!");
  gr_flip();

  int ret = ui_handle_button("PASS", nullptr, "FAIL");
  set_case_result(CASE_LCD, ret);
  return ret;
}
