// ADF (Android Display Framework) device operations, the kernel interface the
// ADF display backend is built from; each returns 0 (or a count) or a
// negative errno.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include <video/adf.h>

struct adf_device {
  uint32_t id;
  int fd;
};

// Numbers of the "/dev/adf%u" nodes, in ascending order, in a malloc'd array
// stored in *ids. Returns the count (0: none, *ids NULL) or a negative errno.
ssize_t adf_list_devices(uint32_t** ids);
int adf_open_device(uint32_t id, int flags, struct adf_device* dev);
void adf_close_device(struct adf_device* dev);

// Reads the device data; the lists inside are malloc'd and freed with
// adf_free_device_data().
int adf_read_device_data(struct adf_device* dev, struct adf_device_data* data);
void adf_free_device_data(struct adf_device_data* data);

// Finds the first primary interface of the device with an attachable overlay
// engine that supports one of the formats (NULL/0: every known format).
// Returns 0 with both ids, or -ENODEV when there is none.
int adf_find_post_config(struct adf_device* dev, const uint32_t* formats, size_t n_formats,
                         uint32_t* interface_id, uint32_t* overlay_engine_id);

int adf_attach(struct adf_device* dev, uint32_t overlay_engine_id, uint32_t interface_id);

// Opens "/dev/adf-interface<dev>.<id>"; returns the descriptor or -errno.
int adf_open_interface(struct adf_device* dev, uint32_t interface_id, int flags);
int adf_read_interface_data(int fd, struct adf_interface_data* data);
void adf_free_interface_data(struct adf_interface_data* data);

// Opens "/dev/adf-overlay-engine<dev>.<id>"; returns the descriptor or -errno.
int adf_open_overlay_engine(struct adf_device* dev, uint32_t overlay_engine_id, int flags);
int adf_read_overlay_engine_data(int fd, struct adf_overlay_engine_data* data);
void adf_free_overlay_engine_data(struct adf_overlay_engine_data* data);

// Allocates a simple buffer; returns its descriptor (offset and pitch
// stored) or -errno.
int adf_alloc_buffer(int interface_fd, uint32_t w, uint32_t h, uint32_t format, uint32_t* offset,
                     uint32_t* pitch);

// Posts one buffer; returns the release fence descriptor (or -1 when the
// driver gave none) or -errno.
int adf_post_buffer(int interface_fd, uint32_t overlay_engine_id, uint32_t w, uint32_t h,
                    uint32_t format, int buf_fd, uint32_t offset, uint32_t pitch,
                    int acquire_fence);

// DPMS mode of an interface (DRM_MODE_DPMS_ON 0 .. OFF 3).
int adf_blank(int interface_fd, uint8_t mode);

// "RX24" style four-character code, and its bytes per pixel (2 for "RG16").
uint32_t adf_fourcc(const char code[4]);
int adf_format_bpp(uint32_t format);
