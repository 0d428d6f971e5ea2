// Handlers of cases that are not built yet. Each returns at once: it draws
// nothing and records no result, so the menus and the result files treat the
// case as untested. A handler's entry goes away when its case is built.
#include "cases/case_handlers.h"

int test_fcamera_start(void) { return 0; }
int test_bcamera_start(void) { return 0; }
int test_facamera_start(void) { return 0; }
int test_acamera_start(void) { return 0; }

int test_main_loopback_start(void) { return 0; }
int test_assis_loopback_start(void) { return 0; }
int test_receiver_start(void) { return 0; }
int test_headset_start(void) { return 0; }
int test_fm_start(void) { return 0; }
int test_soundtrigger_start(void) { return 0; }

