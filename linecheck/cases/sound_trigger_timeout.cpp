// tik_tok, the sound trigger test's recognition time-out: a thread that fails
// the test with the fail key when no recognition came within 31 seconds.
#include "cases/sound_trigger_timeout.h"

#include <errno.h>
#include <time.h>

#include "base/log.h"
#include "display/graphics.h"
#include "display/keyqueue.h"
#include "display/menu.h"
#include "platform/host/clock.h"

std::atomic<int> soundtrigger_running{0};
std::atomic<int> soundtrigger_row{0};

namespace {

const int kCheckMs = 20;

int64_t now_ms() {
  struct timespec ts;
  clock_now(&ts);
  return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

void* tik_tok(void*) {
  const int64_t start = now_ms();
  // Checked every few milliseconds of the clock seam, so that clearing the
  // flag ends the thread at once without a busy wait.
  while (now_ms() - start < RECOGNITION_TIMEOUT_S * 1000) {
    if (!soundtrigger_running) return nullptr;
    clock_sleep_ms(kCheckMs);
  }
  if (!soundtrigger_running) return nullptr;
  log_failure(ETIMEDOUT, 1, "%s: mmitest tel test failed", __func__);
  ui_set_style_colour(UI_STYLE_RED);
  soundtrigger_row = ui_draw_text_line(soundtrigger_row, 0, "Recognition Timeout!");
  gr_flip();
  clock_sleep_ms(1000);
  ui_push_result_key(RESULT_KEY_FAIL);
  return nullptr;
}
