// The "results are not being saved" line of the result screens.
#include "shell/results_notice.h"

#include "base/log.h"
#include "base/results.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"

namespace {
// As long as a case screen shows its verdict.
const int kNoticeHoldMs = 2000;
}  // namespace

const char* results_notice(const char* const* files, int count) {
  for (int i = 0; i < count; i++) {
    if (files[i] != nullptr && !results_saved(files[i])) return RESULTS_NOT_SAVED;
  }
  return nullptr;
}

void show_results_notice(const char* const* files, int count) {
  const char* notice = results_notice(files, count);
  if (notice == nullptr) return;
  LOGE("%s: %s\n", __func__, notice);
  ui_draw_notice(notice);
  gr_flip();
  clock_sleep_ms(kNoticeHoldMs);
}
