/* A fingerprint factory library for tests and the simulated phone: every
 * entry point returns its scripted result (0 unless scripted) and appends
 * its name to a call log. Built once with all eight entry points and once
 * without "bubble_test" (FAKE_FACTORYLIB_NO_BUBBLE). */
#include <stdio.h>
#include <string.h>

#include "vendor/factorylib.h"

enum { INIT, SPI, INTERRUPT, RESET, DEADPIXEL, BUBBLE, DETECT, DEINIT, CALLS };

static int results[CALLS];
static char calls[512];

static int record(int which, const char* name) {
  size_t used = strlen(calls);
  snprintf(calls + used, sizeof(calls) - used, "%s%s", used > 0 ? " " : "", name);
  return results[which];
}

/* Test controls, found with dlsym on the same handle. */
void fake_factorylib_script(int call, int result) {
  if (call >= 0 && call < CALLS) results[call] = result;
}
const char* fake_factorylib_calls(void) { return calls; }

int factory_init(void) { return record(INIT, "factory_init"); }
int spi_test(void) { return record(SPI, "spi_test"); }
int interrupt_test(void) { return record(INTERRUPT, "interrupt_test"); }
int reset_test(void) { return record(RESET, "reset_test"); }
int deadpixel_test(int arg) {
  char name[32];
  snprintf(name, sizeof(name), "deadpixel_test(%d)", arg);
  return record(DEADPIXEL, name);
}
#ifndef FAKE_FACTORYLIB_NO_BUBBLE
int bubble_test(void) { return record(BUBBLE, "bubble_test"); }
#endif
int finger_detect(void) { return record(DETECT, "finger_detect"); }
int factory_deinit(void) { return record(DEINIT, "factory_deinit"); }
