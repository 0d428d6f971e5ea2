// Entries that start-up and the root menu call, for features that are not
// built yet: each draws nothing, records nothing and returns at once.
#include <pthread.h>
#include <stddef.h>

#include "shell/auto_test.h"
#include "shell/startup.h"

// Radios of the auto tests until their cases are built: nothing to start.
static int no_radio(void) { return 0; }
static void no_scan(void) {}
const radio_calls auto_radio_calls = {no_radio, no_radio, no_radio, no_radio, no_scan};

int test_tel_init(void) { return 0; }
void* modem_init_func(void*) {
  pthread_detach(pthread_self());
  return NULL;
}
