// Start-up sequence.
#include "shell/startup.h"

#include <pthread.h>
#include <string.h>

#include "base/config.h"
#include "base/log.h"
#include "base/results.h"
#include "display/vkeys.h"
#include "display/menu.h"
#include "shell/cmdline.h"
#include "shell/control_socket.h"
#include "shell/log_capture.h"

void startup_read_config(void) {
  parse_config();
  input_set_menu_key(config_has_menu_key());
}

void linecheck_startup(void) {
  LOGD("%s: ==== factory test start ====\n", "main");

  pthread_t thread;
  // pthread_create returns its error instead of setting errno, so err goes to the log. The capture
  // thread runs alongside the steps below, which do not wait for its files.
  int err = pthread_create(&thread, nullptr, test_printlog_thread, nullptr);
  if (err != 0) {
    log_failure(err, 1, "%s: mmitest test_printlog_thread start failed.", "main");
  }

  if (factrory_parse_cmdline()) detect_modem_control();

  // Both threads detach themselves.
  err = pthread_create(&thread, nullptr, modem_init_func, nullptr);
  if (err != 0) {
    log_failure(err, 2, "%s: mmitest create modem_init_func thread failed.", "main");
  }

  startup_read_config();

  LOGD("%s: mmitest start ui_init!!\n", "main");
  ui_init();
  ui_show_blank(0);

  test_tel_init();

  // The result directory has to exist before read_bin() works on the files in it. Text is shown
  // only after the results are loaded.
  test_result_mkdir();
  read_bin();

  ui_show_text(1);
}
