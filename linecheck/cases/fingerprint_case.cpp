// Fingerprint test (case 41): the sensor vendor's factory library runs its
// self-tests while nobody touches the sensor, then detects a finger.
#include <dlfcn.h>
#include <errno.h>
#include <string.h>

#include "base/case_ids.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/devpath.h"
#include "vendor/factorylib.h"

namespace {

const int kMessageRow = 2;
// The row after the message shown at kMessageRow: the prompts wrap onto
// a second row, and the next message must not be drawn over its rest.
int message_end = kMessageRow + 1;

// Replaces the message: clears every row the last one took, then draws.
void show_message(int style, const char* text) {
  ui_clear_rows(kMessageRow, message_end - kMessageRow);
  ui_set_style_colour(style);
  message_end = ui_draw_text_line(kMessageRow, 0, text);
}

void clear_message(void) {
  ui_clear_rows(kMessageRow, message_end - kMessageRow);
  message_end = kMessageRow + 1;
}

// A Start prompt: the pass key has nothing to do here and is waited again.
int wait_for_start(void) {
  int result;
  do {
    result = ui_handle_button(nullptr, "Start", nullptr);
  } while (result == UI_RESULT_PASS);
  clear_message();
  return result;
}

struct factory_lib {
  factorylib_call init;
  factorylib_call spi_test;
  factorylib_call interrupt_test;
  factorylib_call reset_test;
  factorylib_deadpixel_call deadpixel_test;
  factorylib_call bubble_test;
  factorylib_call finger_detect;
  factorylib_call deinit;
};

template <typename Fn>
bool find(void* handle, const char* name, Fn* fn) {
  *fn = reinterpret_cast<Fn>(dlsym(handle, name));
  return *fn != nullptr;
}

bool find_all(void* handle, factory_lib* lib) {
  return find(handle, FACTORYLIB_INIT, &lib->init) &&
         find(handle, FACTORYLIB_SPI_TEST, &lib->spi_test) &&
         find(handle, FACTORYLIB_INTERRUPT_TEST, &lib->interrupt_test) &&
         find(handle, FACTORYLIB_RESET_TEST, &lib->reset_test) &&
         find(handle, FACTORYLIB_DEADPIXEL_TEST, &lib->deadpixel_test) &&
         find(handle, FACTORYLIB_BUBBLE_TEST, &lib->bubble_test) &&
         find(handle, FACTORYLIB_FINGER_DETECT, &lib->finger_detect) &&
         find(handle, FACTORYLIB_DEINIT, &lib->deinit);
}

int finish(int verdict) {
  gr_flip();
  clock_sleep_ms(1000);
  set_case_result(CASE_FINGERSOR, verdict);
  return verdict;
}

// Draws a failure and leaves factory mode when asked; a fail.
int fail_now(const char* text, const factory_lib* lib) {
  show_message(UI_STYLE_RED, text);
  gr_flip();
  clock_sleep_ms(1000);
  if (lib != nullptr) lib->deinit();
  return RESULT_FAIL;
}

}  // namespace

int test_fingersor_start(void) {
  const char* fn = __func__;
  ui_clear_screen();
  ui_set_title("> Test Fingersor");
  message_end = kMessageRow + 1;
  show_message(UI_STYLE_TEXT, "Please Do Not Touch The Fingersor，Press \"Start\" to Init");
  gr_flip();

  if (wait_for_start() != UI_RESULT_NEXT) {
    show_message(UI_STYLE_RED, "Test Fail!");
    return finish(RESULT_UNTESTED);
  }
  show_message(UI_STYLE_GREEN, "Fingersor Being Initialized, Please Do Not Touch The FingerSor!");
  gr_flip();

  // Opened on every run and never closed: the vendor library keeps its
  // state across runs. Flags 0 are refused by glibc; resolve every symbol now.
  char path[4096];
  void* handle = nullptr;
  if (dev_path(path, sizeof(path), FACTORYLIB_PATH) == 0) handle = dlopen(path, RTLD_NOW);
  if (handle == nullptr) {
    const char* why = dlerror();
    log_failure(errno, __LINE__, "%s: fingersor lib dlopen failed! %s, %d IN\n", fn,
                why != nullptr ? why : path, __LINE__);
    return RESULT_UNTESTED;
  }

  LOGD("%s: get spi test func; %d IN\n\n", fn, __LINE__);
  factory_lib lib;
  if (!find_all(handle, &lib)) {
    fail_now("Fingersor Lib Open Failed!", nullptr);
    log_failure(errno, __LINE__, "%s: could not find symbol, %d IN\n", fn, __LINE__);
    set_case_result(CASE_FINGERSOR, RESULT_FAIL);
    return RESULT_FAIL;
  }
  LOGD("%s: get symbol success! %d IN\n\n", fn, __LINE__);

  lib.init();
  LOGD("%s: spi_test start! %d IN\n\n\n", fn, __LINE__);
  int spi = lib.spi_test();
  LOGD("%s: interrupt_test start! %d IN\n\n\n", fn, __LINE__);
  int interrupt = lib.interrupt_test();
  LOGD("%s: reset_test start! %d IN\n\n\n", fn, __LINE__);
  int reset = lib.reset_test();
  LOGD("%s: deadpixel_test start! %d IN\n\n\n", fn, __LINE__);
  int deadpixel = lib.deadpixel_test(0);
  LOGD("%s: bubble_test start! %d IN\n\n\n", fn, __LINE__);
  int bubble = lib.bubble_test();
  LOGD(
      "%s: spi_test: %d! interrupt_test: %d! reset_test: %d! deadpixel_test: %d! bubble_test: "
      "%d! %d IN\n\n",
      fn, spi, interrupt, reset, deadpixel, bubble, __LINE__);

  clear_message();
  if (spi != 0 || interrupt != 0 || reset != 0 || deadpixel != 0 || bubble != 0) {
    fail_now("FingerSor Recognition Failed!", &lib);
    log_failure(errno, __LINE__, "%s: sensor has defect! %d IN\n", fn, __LINE__);
    set_case_result(CASE_FINGERSOR, RESULT_FAIL);
    return RESULT_FAIL;
  }

  show_message(UI_STYLE_GREEN, "Put Finger on Fingersor, Press \"Start\" to Start Recognition...");
  gr_flip();
  if (wait_for_start() != UI_RESULT_NEXT) {
    lib.deinit();
    show_message(UI_STYLE_RED, "Test Fail!");
    return finish(RESULT_UNTESTED);
  }
  show_message(UI_STYLE_GREEN, "Recognition Starting...");
  const int row = message_end;
  gr_flip();
  int value = lib.finger_detect();
  LOGD("%s: finger detect value : %d , %d IN\n\n\n", fn, value, __LINE__);
  clock_sleep_ms(1000);
  lib.deinit();
  ui_set_style_colour(value == 0 ? UI_STYLE_GREEN : UI_STYLE_RED);
  ui_draw_text_line(row, 0, value == 0 ? "Test Pass!" : "Test Fail!");
  return finish(value == 0 ? RESULT_PASS : RESULT_FAIL);
}
