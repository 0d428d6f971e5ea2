// Entry points of the fingerprint sensor vendor's factory library
// (/system/lib/libfactorylib.so), looked up by name at run time. Each
// returns 0 when all is well.
#pragma once

#define FACTORYLIB_PATH "/system/lib/libfactorylib.so"

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*factorylib_call)(void);
typedef int (*factorylib_deadpixel_call)(int arg);

// Symbol names, in the order the fingerprint test calls them.
#define FACTORYLIB_INIT "factory_init"
#define FACTORYLIB_SPI_TEST "spi_test"
#define FACTORYLIB_INTERRUPT_TEST "interrupt_test"
#define FACTORYLIB_RESET_TEST "reset_test"
#define FACTORYLIB_DEADPIXEL_TEST "deadpixel_test"  // takes an int (0)
#define FACTORYLIB_BUBBLE_TEST "bubble_test"
#define FACTORYLIB_FINGER_DETECT "finger_detect"  // 0: a finger was detected
#define FACTORYLIB_DEINIT "factory_deinit"

#ifdef __cplusplus
}
#endif
