/* A module library for the hw_get_module tests: a module record under the
 * id given at build time, and a variant that lacks the record. */
#include <hardware/hardware.h>

#include <stddef.h>

#ifndef TEST_MODULE_ID
#define TEST_MODULE_ID "testmod"
#endif

#ifndef TEST_MODULE_WITHOUT_RECORD
static struct hw_module_methods_t test_methods = {NULL};

__attribute__((visibility("default"))) struct hw_module_t HAL_MODULE_INFO_SYM = {
    .tag = HARDWARE_MODULE_TAG,
    .id = TEST_MODULE_ID,
    .name = "hw_get_module test module",
    .methods = &test_methods,
};
#else
__attribute__((visibility("default"))) int hw_test_module_placeholder = 0;
#endif
