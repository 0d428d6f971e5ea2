// Handlers of cases that are not built yet. Each returns at once: it draws
// nothing and records no result, so the menus and the result files treat the
// case as untested. A handler's entry goes away when its case is built.
#include "cases/case_handlers.h"

int test_tp(void) { return 0; }
int test_multi_tp(void) { return 0; }

int test_headset_start(void) { return 0; }
int test_fm_start(void) { return 0; }

int test_asensor_start(void) { return 0; }
int test_msensor_start(void) { return 0; }
int test_gsensor_start(void) { return 0; }
int test_lsensor_start(void) { return 0; }
int test_psensor_start(void) { return 0; }
int cali_asensor_start(void) { return 0; }
int cali_gsensor_start(void) { return 0; }
int cali_msensor_start(void) { return 0; }
int cali_manual_prosensor_start(void) { return 0; }
int cali_auto_prosensor_start(void) { return 0; }
