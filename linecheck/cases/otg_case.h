// USB on-the-go port of the OTG test: port kinds, nodes and the cable and
// disk waits.
#pragma once

enum otg_kind {
  OTG_NONE = -1,
  OTG_TYPE_A = 1,
  OTG_TYPE_C = 2,
  OTG_USB3 = 3,
};

// Results of the cable waits.
enum {
  OTG_STOPPED = -1,  // the handler cleared the running flag
  OTG_GAVE_UP = 0,   // no cable within 30 s (the fail key was pushed)
  OTG_HOST = 1,
  OTG_DEVICE = 2,
};

#define OTG_TYPEA_SUPPORT "/sys/bus/platform/drivers/dwc_otg/is_support_otg"
// TypeA's status and mode nodes are relative to the working directory.
#define OTG_TYPEA_STATUS "sys/devices/20200000.usb/otg_status"
#define OTG_TYPEA_MODE "sys/devices/20200000.usb/mode"
#define OTG_USB3_ENABLE "/sys/devices/soc/soc:ap-ahb/20500000.usb3/host_enable"
#define OTG_USB3_STATUS "/sys/devices/soc/soc:ap-ahb/20500000.usb3/otg_status"
#define OTG_USB3_STATE "/sys/class/android_usb/android0/state"
#define OTG_TYPEC_ENABLE "/sys/class/dual_role_usb/vlmr_dual_role_usb/device/bbat_typec_ctrl"
#define OTG_TYPEC_STATUS "/sys/class/dual_role_usb/vlmr_dual_role_usb/data_role"
#define OTG_UDISK "/sys/block/sda"
#define OTG_UDISK_SIZE "/sys/block/sda/size"

// Detects the port's kind from the first presence node that exists, and
// keeps it for get_udisk_size().
int is_support_otg(void);
int check_typeA_otg_status(void);
int check_typeC_otg_status(void);
int check_usb3_otg_status(void);
// Host mode: waits up to 10 s for a USB disk and shows its size.
void get_udisk_size(void);
void* otg_thread(void* arg);
