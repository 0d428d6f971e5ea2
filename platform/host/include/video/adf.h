// ADF (Android Display Framework) kernel interface: the records and ioctls
// of the ADF device, interface and overlay-engine nodes that the display
// backend uses. Layouts follow the kernel's ABI: size_t and pointer members
// are as wide as the build target's.
#pragma once

#include <linux/ioctl.h>
#include <linux/types.h>
#include <stddef.h>

#define ADF_NAME_LEN 32
#define ADF_MAX_CUSTOM_DATA_SIZE 4096
#define ADF_MAX_MODES 1024
#define ADF_MAX_ATTACHMENTS 4096
#define ADF_MAX_SUPPORTED_FORMATS 4096
#define ADF_MAX_PLANES 4

// Interface flags.
#define ADF_INTF_FLAG_PRIMARY (1 << 0)
#define ADF_INTF_FLAG_EXTERNAL (1 << 1)

// DPMS states for ADF_BLANK (the DRM values).
#define ADF_DPMS_ON 0
#define ADF_DPMS_STANDBY 1
#define ADF_DPMS_SUSPEND 2
#define ADF_DPMS_OFF 3

// A display mode (the DRM mode record).
struct adf_drm_mode_modeinfo {
  __u32 clock;
  __u16 hdisplay, hsync_start, hsync_end, htotal, hskew;
  __u16 vdisplay, vsync_start, vsync_end, vtotal, vscan;
  __u32 vrefresh;
  __u32 flags;
  __u32 type;
  char name[32];
};

// An overlay engine attached (or attachable) to an interface.
struct adf_attachment_config {
  __u32 overlay_engine;
  __u32 interface;
};

struct adf_buffer_config {
  __u32 overlay_engine;
  __u32 w;
  __u32 h;
  __u32 format;
  __s32 fd[ADF_MAX_PLANES];
  __u32 offset[ADF_MAX_PLANES];
  __u32 pitch[ADF_MAX_PLANES];
  __u8 n_planes;
  __s32 acquire_fence;
};

// ADF_SIMPLE_POST_CONFIG: post one buffer; the driver returns the fence that
// signals when the buffer is no longer shown.
struct adf_simple_post_config {
  struct adf_buffer_config buf;
  __s32 complete_fence;
};

// ADF_SIMPLE_BUFFER_ALLOC: the interface allocates a scan-out buffer.
struct adf_simple_buffer_alloc {
  __u16 w;
  __u16 h;
  __u32 format;
  __s32 fd;
  __u32 offset;
  __u32 pitch;
};

// ADF_GET_DEVICE_DATA. The caller sets the counts to the capacity of its
// arrays (0 with NULL arrays to learn the counts); the driver fills what fits
// and sets the counts to the real numbers.
struct adf_device_data {
  char name[ADF_NAME_LEN];
  size_t n_attachments;
  struct adf_attachment_config* attachments;
  size_t n_allowed_attachments;
  struct adf_attachment_config* allowed_attachments;
  size_t custom_data_size;
  void* custom_data;
};

// ADF_GET_INTERFACE_DATA, with the same count rules.
struct adf_interface_data {
  char name[ADF_NAME_LEN];
  __u32 type;
  __u32 id;
  __u32 flags;
  __u8 dpms_state;
  __u8 hotplug_detect;
  __u16 width_mm;
  __u16 height_mm;
  struct adf_drm_mode_modeinfo current_mode;
  size_t n_available_modes;
  struct adf_drm_mode_modeinfo* available_modes;
  size_t custom_data_size;
  void* custom_data;
};

// ADF_GET_OVERLAY_ENGINE_DATA, with the same count rules.
struct adf_overlay_engine_data {
  char name[ADF_NAME_LEN];
  size_t n_supported_formats;
  __u32* supported_formats;
  size_t custom_data_size;
  void* custom_data;
};

#define ADF_IOCTL_TYPE 'D'

#define ADF_BLANK _IOW(ADF_IOCTL_TYPE, 1, __u8)
#define ADF_GET_DEVICE_DATA _IOR(ADF_IOCTL_TYPE, 4, struct adf_device_data)
#define ADF_GET_INTERFACE_DATA _IOR(ADF_IOCTL_TYPE, 5, struct adf_interface_data)
#define ADF_GET_OVERLAY_ENGINE_DATA _IOR(ADF_IOCTL_TYPE, 6, struct adf_overlay_engine_data)
#define ADF_SIMPLE_POST_CONFIG _IOW(ADF_IOCTL_TYPE, 7, struct adf_simple_post_config)
#define ADF_SIMPLE_BUFFER_ALLOC _IOW(ADF_IOCTL_TYPE, 8, struct adf_simple_buffer_alloc)
#define ADF_ATTACH _IOW(ADF_IOCTL_TYPE, 9, struct adf_attachment_config)
#define ADF_DETACH _IOW(ADF_IOCTL_TYPE, 10, struct adf_attachment_config)
