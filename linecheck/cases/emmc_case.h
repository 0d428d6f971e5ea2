// EMMC test (case 45): the internal flash's block device and its size node.
#pragma once

#define EMMC_BLOCK "/sys/block/mmcblk0"
#define EMMC_SIZE "/sys/block/mmcblk0/size"  // 512-byte sectors
