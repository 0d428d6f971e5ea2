// EMMC test (case 45): the internal flash is there and its size is a
// sector count; judged by the program.
#include "cases/emmc_case.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "cases/node_text.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"

int test_emmc_start(void) {
  ui_clear_screen();
  ui_set_title("> Test EMMC");
  gr_flip();

  char text[64];
  int result = RESULT_FAIL;
  if (!node_exists(EMMC_BLOCK)) {
    ui_set_style_colour(UI_STYLE_RED);
    snprintf(text, sizeof(text), "%s%s", "The State of EMMC:", "No EMMC on the Phone");
    ui_draw_text_line(2, 0, text);
    gr_flip();
  } else {
    ui_set_style_colour(UI_STYLE_GREEN);
    snprintf(text, sizeof(text), "%s%s", "The State of EMMC:", "EMMC on the Phone");
    int row = ui_draw_text_line(2, 0, text);
    gr_flip();
    char size[65];
    int n = node_read_text(EMMC_SIZE, size, sizeof(size));
    uint64_t sectors = 0;
    // A flash of no sectors, or a size that is no count at all, is no flash.
    if (n > 0 && (node_parse_u64(size, 0, &sectors) < 0 || sectors == 0)) {
      log_failure(EINVAL, __LINE__, "%s: %s holds no sector count: %s", __func__, EMMC_SIZE, size);
      n = 0;
    }
    if (n > 0) {
      LOGD("%s: sys/block/mmcblk0/size value = %f, read_len = %d \n", __func__, (double)sectors, n);
      float gib = (float)sectors * 0.5f / 1024 / 1024;
      snprintf(text, sizeof(text), "%s %4.2f GB", "The Capacity of EMMC:", gib);
      row = ui_draw_text_line(row, 0, text);
      gr_flip();
      ui_set_style_colour(UI_STYLE_GREEN);
      ui_draw_text_line(row, 0, "Test Pass!");
      gr_flip();
      clock_sleep_ms(1000);
      set_case_result(CASE_EMMC, RESULT_PASS);
      return RESULT_PASS;
    }
  }
  ui_set_style_colour(UI_STYLE_RED);
  ui_draw_text_line(3, 0, "Test Fail!");
  gr_flip();
  clock_sleep_ms(1000);
  set_case_result(CASE_EMMC, result);
  return result;
}
