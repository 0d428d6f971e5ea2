// Camera and flash tests: the camera library's path and the flash switches.
#pragma once

#include <stddef.h>

#define CAMERA_LIB_DIR "/system/lib/hw/"
#define CAMERA_PLATFORM_PROPERTY "ro.board.platform"
#define CAMERA_PATH_BYTES 60

#define FLASH_ON_CMD "echo 0x30 > /sys/class/misc/vlmr_flash/test"
#define FLASH_ON_FALLBACK_CMD "echo 0x02 > /sys/devices/virtual/flash_test/flash_test/flash_value"
#define FLASH_OFF_CMD "echo 0x31 > /sys/class/misc/vlmr_flash/test"
#define FLASH_OFF_FALLBACK_CMD "echo 0x00 > /sys/devices/virtual/flash_test/flash_test/flash_value"

// The camera library's device path, "/system/lib/hw/camera.<platform>.so"
// with the board platform property (empty when unset), in out (at least
// CAMERA_PATH_BYTES bytes). Returns 0, or -1 (out empty) when it does not fit
// in CAMERA_PATH_BYTES.
int camera_lib_path(char* out, size_t size);

// Flash on and off: 0 when the first command or its fallback succeeded, -1
// when both failed.
int flash_on(void);
int flash_off(void);
