// The calibration information screen ("> Cali Info"): the modem's GSM, WCDMA
// and LTE calibration records, read at start-up, cut into items and shown in
// pages.
#include <stdio.h>
#include <string.h>

#include "cases/cali_info.h"
#include "cases/case_handlers.h"
#include "cases/modem.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "base/log.h"

namespace {

enum cali_list { LIST_GSM, LIST_WCDMA, LIST_LTE, LIST_COUNT };

struct cali_items {
  char text[CALI_MAX_ITEMS][CALI_ITEM_BYTES];
  int count;
};

const int kFirstRow = 2;

// The last text row an item may start a new one after.
int last_item_row() {
  const int h = gr_height();
  return (h - 70 - h / 8) / 35;
}

void draw_title() {
  ui_clear_screen();
  ui_set_title("> Cali Info");
}

ui_style item_style(const char* item) {
  if (strstr(item, "Pass") != nullptr) return UI_STYLE_GREEN;
  if (strstr(item, "Not") != nullptr) return UI_STYLE_RED;
  return UI_STYLE_TEXT;
}

void log_item(int list, int row, int index, const char* item, int count) {
  switch (list) {
    case LIST_GSM:
      LOGD("%s: mmitest row=%d,tp_row=%d,gsm_cali[%d] = %s,gsm_num = %d\n", "test_cali_info", row,
           text_tp_rows, index, item, count);
      break;
    case LIST_WCDMA:
      LOGD("%s: mmitest row=%d,wcdma_cali[%d] = %s,wcdma_num = %d\n", "test_cali_info", row, index,
           item, count);
      break;
    default:
      LOGD("%s: mmitest row=%d,lte_cali[%d] = %s,lte_num = %d\n", "test_cali_info", row, index,
           item, count);
      break;
  }
}

}  // namespace

int replace_word(char* dest, size_t size, const char* text, const char* word,
                 const char* replacement) {
  if (size == 0) return 0;
  const size_t word_len = strlen(word);
  const size_t repl_len = strlen(replacement);
  size_t out = 0;
  int replaced = 0;
  const char* p = text;
  while (*p != '\0' && out + 1 < size) {
    if (word_len > 0 && strncmp(p, word, word_len) == 0) {
      size_t n = repl_len < size - 1 - out ? repl_len : size - 1 - out;
      memcpy(dest + out, replacement, n);
      out += n;
      p += word_len;
      replaced++;
    } else {
      dest[out++] = *p++;
    }
  }
  dest[out] = '\0';
  return replaced;
}

int cali_split(const char* text, const char* word, const char* replacement,
               char items[][CALI_ITEM_BYTES], int max) {
  int count = 0;
  const char* p = text;
  while (count < max) {
    const char* colon = strchr(p, ':');
    if (colon == nullptr) break;
    const char* end = strstr(colon + 1, "BIT");
    if (end == nullptr) break;
    // The piece itself may be longer than an item; it is cut after the
    // replacement, to the item's size.
    char piece[MODEM_TEXT_BYTES];
    size_t len = (size_t)(end - (colon + 1));
    if (len >= sizeof(piece)) len = sizeof(piece) - 1;
    memcpy(piece, colon + 1, len);
    piece[len] = '\0';
    replace_word(items[count], CALI_ITEM_BYTES, piece, word, replacement);
    count++;
    p = end + 3;
  }
  return count;
}

int test_cali_info(void) {
  buttons_disabled = 1;
  draw_title();

  static cali_items lists[LIST_COUNT];
  char text[MODEM_TEXT_BYTES + 4];
  modem_get_cali_info(0, text, sizeof(text));
  lists[LIST_GSM].count =
      cali_split(text, "calibrated", "cali", lists[LIST_GSM].text, CALI_MAX_ITEMS);
  LOGD("%s: mmitest test=%s,gsm_num = %d\n", __func__, text, lists[LIST_GSM].count);

  lists[LIST_LTE].count = 0;
  modem_get_cali_info(2, text, sizeof(text));
  if (modem_is_lte() && text[0] != '\0') {
    lists[LIST_LTE].count =
        cali_split(text, "BAND", "WCDMA BAND", lists[LIST_LTE].text, CALI_MAX_ITEMS);
    LOGD("%s: mmitest test=%s,lte_num = %d\n", __func__, text, lists[LIST_LTE].count);
  }
  lists[LIST_WCDMA].count = 0;
  modem_get_cali_info(1, text, sizeof(text));
  if (text[0] != '\0') {
    lists[LIST_WCDMA].count =
        cali_split(text, "BAND", "WCDMA BAND", lists[LIST_WCDMA].text, CALI_MAX_ITEMS);
    for (int i = 0; i < lists[LIST_WCDMA].count; i++) {
      LOGD("%s: mmitest wcdma_cali[%d]=%s,wcdma_num = %d\n", __func__, i, lists[LIST_WCDMA].text[i],
           lists[LIST_WCDMA].count);
    }
  }

  int list = LIST_GSM;
  int next = 0;               // first item of the page
  int pages_without_key = 0;  // pages in a row that went on without a wait
  for (;;) {
    draw_title();
    const cali_items& items = lists[list];
    int row = kFirstRow;
    bool list_done = true;
    bool skip_wait = false;
    int i = next;
    for (; i < items.count; i++) {
      const char* item = items.text[i];
      if (strstr(item, "MMI Test") != nullptr) {
        // Ends the page; a page that would show nothing but the title goes
        // on to the next list without a key, but never a whole round of the
        // lists.
        skip_wait = row == kFirstRow && i == items.count - 1;
        break;
      }
      ui_set_style_colour(item_style(item));
      row = ui_draw_text_line(row, 0, item);
      log_item(list, row, i, item, items.count);
      if (row - 1 > last_item_row() && i + 1 < items.count) {
        list_done = false;
        i++;
        break;
      }
    }
    if (skip_wait && pages_without_key + 1 < LIST_COUNT) {
      pages_without_key++;
    } else {
      pages_without_key = 0;
      gr_flip();
      int ret = ui_handle_button(nullptr, "Next", "Back");
      if (ret != UI_RESULT_PASS && ret != UI_RESULT_NEXT) break;
    }
    if (list_done) {
      list = (list + 1) % LIST_COUNT;
      next = 0;
    } else {
      next = i;
    }
  }
  buttons_disabled = 0;
  return 0;
}
