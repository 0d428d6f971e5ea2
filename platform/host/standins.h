// Host stand-ins of the Android system calls that this machine's libcutils
// lacks: property_get/property_set (<cutils/properties.h>), android_reboot
// (<cutils/android_reboot.h>) and klog (<cutils/klog.h>). linecheck includes
// the cutils headers and calls them as on a phone; this header only adds what
// a host run and tests need to look at them.
//
// Properties live in a plain "key=value" file, one per line, at the device
// path HOST_PROPERTY_FILE under the device root. android_reboot never reboots
// this machine: it records the request and returns 0. klog lines go to liblog
// with the tag "klog".
#pragma once

#define HOST_PROPERTY_FILE "/default.prop"

struct host_reboot_request {
  unsigned cmd;
  int flags;
  char arg[64];
};

// Number of android_reboot() calls recorded since the last reset, and the
// i-th of them (0 on success, -1 when there is none). At most 16 are kept.
int host_reboot_count(void);
int host_reboot_get(int i, struct host_reboot_request* out);
void host_reboot_reset(void);

// The tinyalsa mixer (<tinyalsa/asoundlib.h>): card 0 with the control
// "micbias2 power". Every call is recorded as a line ("open 0", "get micbias2
// power", "set micbias2 power 0 1", "close"); values set are kept.
#define HOST_MIXER_CONTROL "micbias2 power"
// Card 0 and its control can be taken away (both present after a reset).
void host_mixer_set_card(int present);
void host_mixer_set_control(int present);
// The recorded calls, joined by "; ".
int host_mixer_calls(char* out, int size);
// Value 0 of the control (-1 before any set), and the mixers open now.
int host_mixer_value(void);
int host_mixer_open_count(void);
void host_mixer_reset(void);
