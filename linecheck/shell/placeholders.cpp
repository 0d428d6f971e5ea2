// Entries that start-up and the root menu call, for features that are not
// built yet: each draws nothing, records nothing and returns at once.
#include <pthread.h>
#include <stddef.h>

#include "shell/root_menu.h"
#include "shell/startup.h"

int PCBA_auto_all_test(void) { return 0; }
int auto_all_test(void) { return 0; }
int show_pcba_test_result(void) { return 0; }
int show_phone_test_result(void) { return 0; }
int show_suggestion_test_result(void) { return 0; }
