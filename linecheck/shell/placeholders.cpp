// The auto tests' radios until their cases are built: nothing to start or
// close.
#include "shell/auto_test.h"

static int no_radio(void) { return 0; }
static void no_scan(void) {}
const radio_calls auto_radio_calls = {no_radio, no_radio, no_radio, no_radio, no_scan};
