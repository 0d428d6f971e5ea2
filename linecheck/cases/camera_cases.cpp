// Camera tests (cases 6, 7, 49 and 50) and the flash (case 8, judged with the
// back camera): the board's camera library draws the preview between its
// init and deinit, and the operator judges it.
#include "cases/camera_cases.h"

#include <cutils/properties.h>
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>

#include "base/case_ids.h"
#include "base/config.h"
#include "base/log.h"
#include "base/results.h"
#include "cases/case_handlers.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/clock.h"
#include "platform/host/command.h"
#include "platform/host/devpath.h"
#include "vendor/eng_camera.h"

namespace {

const int kCaptureSettleMs = 1000;
const int kCaptureDoneMs = 100;

struct camera_lib {
  eng_camera_init_fn init;
  eng_camera_deinit_fn deinit;
  eng_camera_capture_fn capture;
  eng_camera_close_fn close;
};

// Opens the camera library and looks up its entry points. The handle is
// never closed: the library keeps its state from run to run. Returns 0, or
// -1 (logged) when the library cannot be loaded.
int open_camera(const char* fn, const char* after_open, camera_lib* lib) {
  char path[CAMERA_PATH_BYTES];
  int fits = camera_lib_path(path, sizeof(path));
  LOGD("%s: mmitest %s\n", fn, path);
  // glibc refuses flags 0; resolve every symbol now.
  char resolved[PATH_MAX];
  void* handle = nullptr;
  if (fits == 0 && dev_path(resolved, sizeof(resolved), path) == 0) {
    handle = dlopen(resolved, RTLD_NOW);
    if (handle == nullptr) {
      const char* why = dlerror();
      LOGD("%s: %s\n", fn, why != nullptr ? why : path);
      if (errno == 0) errno = ENOENT;
    }
  } else {
    errno = ENAMETOOLONG;
  }
  if (handle == nullptr) {
    log_failure(errno, __LINE__, "%s: fail dlopen", fn);
    return -1;
  }
  if (after_open != nullptr) LOGD(after_open, fn);
  lib->init = reinterpret_cast<eng_camera_init_fn>(dlsym(handle, ENG_CAMERA_INIT));
  lib->deinit = reinterpret_cast<eng_camera_deinit_fn>(dlsym(handle, ENG_CAMERA_DEINIT));
  lib->capture = reinterpret_cast<eng_camera_capture_fn>(dlsym(handle, ENG_CAMERA_CAPTURE));
  lib->close = reinterpret_cast<eng_camera_close_fn>(dlsym(handle, ENG_CAMERA_CLOSE));
  return 0;
}

int start_preview(const camera_lib& lib, int camera_id) {
  return lib.init(camera_id, gr_get_backend(), gr_get_draw_surface());
}

// Runs a command and, when it fails, its fallback.
int run_with_fallback(const char* first, const char* fallback) {
  if (cmd_succeeded(cmd_system(first))) return 0;
  return cmd_succeeded(cmd_system(fallback)) ? 0 : -1;
}

// The back and the front camera: preview, judge, and on "capture" one
// capture and a fresh preview.
struct preview_test {
  case_id id;
  int camera_id;
  bool flash;              // switch the flash with the preview
  const char* after_open;  // log line after the library opened, or NULL
  const char* init_failed;
  const char* before_wait;
  const char* no_deinit;
  const char* capture;
  const char* no_init;
};

int run_preview_test(const char* fn, const preview_test& t) {
  int result = UI_RESULT_FAIL;
  camera_lib lib;
  if (open_camera(fn, t.after_open, &lib) == 0) {
    if (lib.init == nullptr) {
      log_failure(errno, __LINE__, t.no_init, fn);
    } else {
      for (;;) {
        if (start_preview(lib, t.camera_id) != 0) log_failure(errno, __LINE__, t.init_failed, fn);
        LOGD(t.before_wait, fn);
        if (t.flash) flash_on();
        result = ui_handle_button("PASS", "capture", "FAIL");
        gr_flip();
        if (t.flash) flash_off();
        if (lib.deinit != nullptr) {
          lib.deinit();
        } else {
          LOGD(t.no_deinit, fn);
        }
        if (result == UI_RESULT_NEXT) {
          LOGD(t.capture, fn);
          clock_sleep_ms(kCaptureSettleMs);
          if (lib.capture != nullptr) lib.capture(0);
          clock_sleep_ms(kCaptureDoneMs);
          gr_flip();
          continue;
        }
        if (lib.close != nullptr) lib.close();
        gr_flip();
        // Back and volume up leave without a verdict.
        if (result != UI_RESULT_PASS && result != UI_RESULT_FAIL) return result;
        break;
      }
      gr_flip();
    }
  }
  set_case_result(t.id, result);
  if (t.flash) set_case_result(CASE_FLASH, result);
  return result;
}

void show_screen(const char* title) {
  ui_clear_screen();
  ui_set_title(title);
}

}  // namespace

int camera_lib_path(char* out, size_t size) {
  char platform[PROP_VALUE_MAX];
  property_get(CAMERA_PLATFORM_PROPERTY, platform, "");
  size_t limit = size < CAMERA_PATH_BYTES ? size : CAMERA_PATH_BYTES;
  int n = snprintf(out, limit, "%scamera.%s.so", CAMERA_LIB_DIR, platform);
  if (n < 0 || (size_t)n >= limit) {
    if (size > 0) out[0] = '\0';
    return -1;
  }
  return 0;
}

int flash_on(void) { return run_with_fallback(FLASH_ON_CMD, FLASH_ON_FALLBACK_CMD); }

int flash_off(void) { return run_with_fallback(FLASH_OFF_CMD, FLASH_OFF_FALLBACK_CMD); }

int test_bcamera_start(void) {
  LOGD("%s: enter back camera test\n", __func__);
  show_screen("> Test Back Camera");
  preview_test t = {CASE_BACK_CAMERA,
                    ENG_CAMERA_BACK,
                    case_supported(CASE_FLASH) != 0,
                    nullptr,
                    "%s:  fail to call eng_test_camera_init",
                    "%s: open flash success.\n",
                    "%s: fail to find eng_test_camera_close\n",
                    "%s: mmitest: switch to capture\n",
                    "%s: fail to find eng_test_camera_init()"};
  return run_preview_test(__func__, t);
}

int test_fcamera_start(void) {
  LOGD("%s: enter auxiliary front camera test\n", __func__);
  show_screen("> Test Front Camera");
  preview_test t = {CASE_FRONT_CAMERA,
                    ENG_CAMERA_FRONT,
                    false,
                    "%s: mmitest after open lib\n",
                    "%s: fail to call eng_tst_camera_init ",
                    "%s: mmitest start preview with front camera\n",
                    "%s: fail to find eng_tst_camera_deinit\n",
                    "%s: mmi test: switch to capture\n",
                    "%s: fail to find eng_tst_camera_init()"};
  return run_preview_test(__func__, t);
}

int test_facamera_start(void) {
  const char* fn = __func__;
  LOGD("%s: enter front camera test\n", fn);
  show_screen("> Test Front Aux Camera");
  camera_lib lib;
  if (open_camera(fn, "%s: mmitest after open lib\n", &lib) < 0) {
    set_case_result(CASE_FRONT_AUX_CAMERA, RESULT_FAIL);
    return UI_RESULT_FAIL;
  }
  // Without an init entry the preview counts as started.
  if (lib.init != nullptr && start_preview(lib, ENG_CAMERA_FRONT_AUX) != 0) {
    log_failure(errno, __LINE__, "%s: mmitest fail to call eng_test_camera_init ", fn);
    set_case_result(CASE_FRONT_AUX_CAMERA, RESULT_FAIL);
    return UI_RESULT_FAIL;
  }
  LOGD("%s: mmitest start preview with front camera\n", fn);
  int result = ui_handle_button("PASS", nullptr, "FAIL");
  if (lib.deinit != nullptr) lib.deinit();
  gr_flip();
  set_case_result(CASE_FRONT_AUX_CAMERA, result);
  return result;
}

int test_acamera_start(void) {
  const char* fn = __func__;
  LOGD("%s: enter auxiliary back camera test\n", fn);
  show_screen("> Test Back Aux Camera");
  camera_lib lib;
  if (open_camera(fn, nullptr, &lib) < 0) {
    set_case_result(CASE_BACK_AUX_CAMERA, RESULT_FAIL);
    return UI_RESULT_FAIL;
  }
  if (lib.init == nullptr) {
    log_failure(errno, __LINE__, "%s: fail to find eng_test_camera_init()", fn);
    set_case_result(CASE_BACK_AUX_CAMERA, RESULT_FAIL);
    return UI_RESULT_FAIL;
  }
  if (start_preview(lib, ENG_CAMERA_BACK_AUX) != 0) {
    log_failure(errno, __LINE__, "%s:  fail to call eng_test_camera_init", fn);
  }
  int result = ui_handle_button("PASS", nullptr, "FAIL");
  if (lib.deinit != nullptr) {
    lib.deinit();
  } else {
    LOGD("%s: fail to find eng_test_camera_close\n", fn);
  }
  gr_flip();
  set_case_result(CASE_BACK_AUX_CAMERA, result);
  return result;
}
