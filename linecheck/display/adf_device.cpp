// ADF device operations: the device, interface and overlay engine nodes under
// "/dev/" and their ioctls, each returning 0 (or a count, or a descriptor) or
// a negative errno.
#include "display/adf_device.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "platform/host/devpath.h"
#include "platform/host/kernel.h"

// ---------------------------------------------------------------------------
// Formats

uint32_t adf_fourcc(const char code[4]) {
  return (uint32_t)(uint8_t)code[0] | (uint32_t)(uint8_t)code[1] << 8 |
         (uint32_t)(uint8_t)code[2] << 16 | (uint32_t)(uint8_t)code[3] << 24;
}

int adf_format_bpp(uint32_t format) { return format == adf_fourcc("RG16") ? 2 : 4; }

// Every format code the search knows when it is given no list.
static const char k_all_formats[][5] = {
    "C8  ", "RGB8", "BGR8", "XR15", "XB15", "RX15", "BX15", "AR15", "AB15", "RA15", "BA15",
    "RG16", "BG16", "RG24", "BG24", "XR24", "XB24", "RX24", "BX24", "XR30", "XB30", "RX30",
    "BX30", "AR30", "AB30", "RA30", "BA30", "AR24", "AB24", "RA24", "BA24",
};

// ---------------------------------------------------------------------------
// Node listing

// Reads a decimal number at *s (digits only, no sign or blanks) and moves
// *s past it.
static bool parse_number(const char** s, uint32_t* value) {
  const char* p = *s;
  uint64_t v = 0;
  if (*p < '0' || *p > '9') return false;
  for (; *p >= '0' && *p <= '9'; p++) {
    v = v * 10 + (uint64_t)(*p - '0');
    if (v > UINT32_MAX) return false;
  }
  *s = p;
  *value = (uint32_t)v;
  return true;
}

// Matches "<prefix><n>" or, with a device number, "<prefix><device>.<n>".
static bool match_node(const char* name, const char* prefix, const uint32_t* device, uint32_t* n) {
  size_t len = strlen(prefix);
  if (strncmp(name, prefix, len) != 0) return false;
  const char* p = name + len;
  if (device != NULL) {
    uint32_t d;
    if (!parse_number(&p, &d) || d != *device || *p++ != '.') return false;
  }
  return parse_number(&p, n) && *p == '\0';
}

// Collects the numbers of the /dev entries that match (see match_node),
// sorted. Returns the count or a negative errno.
static ssize_t list_nodes(const char* prefix, const uint32_t* device, uint32_t** out) {
  *out = NULL;
  char dev[PATH_MAX];
  if (dev_path(dev, sizeof(dev), "/dev") < 0) return -ENAMETOOLONG;
  DIR* dir = opendir(dev);
  if (dir == NULL) return -errno;
  uint32_t* ids = NULL;
  size_t n = 0, cap = 0;
  ssize_t result = 0;
  for (;;) {
    errno = 0;
    struct dirent* de = readdir(dir);
    if (de == NULL) {
      if (errno != 0) result = -errno;
      break;
    }
    uint32_t id;
    if (!match_node(de->d_name, prefix, device, &id)) continue;
    if (n == cap) {
      size_t ncap = cap ? cap * 2 : 8;
      uint32_t* grown = (uint32_t*)realloc(ids, ncap * sizeof(*ids));
      if (grown == NULL) {
        result = -ENOMEM;
        break;
      }
      ids = grown;
      cap = ncap;
    }
    ids[n++] = id;
  }
  closedir(dir);
  if (result < 0) {
    free(ids);
    return result;
  }
  std::sort(ids, ids + n);
  *out = ids;
  return (ssize_t)n;
}

ssize_t adf_list_devices(uint32_t** ids) { return list_nodes("adf", NULL, ids); }

// ---------------------------------------------------------------------------
// Devices

int adf_open_device(uint32_t id, int flags, struct adf_device* dev) {
  char path[64];
  snprintf(path, sizeof(path), "/dev/adf%u", id);
  dev->id = id;
  dev->fd = kdev_open(path, flags);
  return dev->fd < 0 ? -errno : 0;
}

void adf_close_device(struct adf_device* dev) {
  if (dev->fd >= 0) kdev_close(dev->fd);
  dev->fd = -1;
}

// The data records come in two passes: one with empty lists for the counts,
// one into lists of that size. Every list is freed again on failure.
// `array` is the address of the record's pointer member (of any element
// type); it is read and written with memcpy.
struct list_field {
  size_t* count;
  void* array;
  size_t elem_size;
  size_t max;
};

static void* list_get(const list_field& f) {
  void* p;
  memcpy(&p, f.array, sizeof(p));
  return p;
}

static void list_set(const list_field& f, void* p) { memcpy(f.array, &p, sizeof(p)); }

static void free_lists(void* data, size_t data_size, const list_field* fields, size_t n) {
  for (size_t i = 0; i < n; i++) free(list_get(fields[i]));
  memset(data, 0, data_size);
}

static int read_lists(int fd, unsigned long request, void* data, size_t data_size,
                      const list_field* fields, size_t n) {
  memset(data, 0, data_size);
  size_t capacity[4];
  if (n > sizeof(capacity) / sizeof(capacity[0])) return -EINVAL;
  if (kdev_ioctl(fd, request, data) < 0) return -errno;
  for (size_t i = 0; i < n; i++) {
    capacity[i] = *fields[i].count;
    if (capacity[i] > fields[i].max) {
      free_lists(data, data_size, fields, 0);
      return -EINVAL;
    }
  }
  bool allocated = true;
  for (size_t i = 0; i < n; i++) {
    void* list = calloc(capacity[i] + 1, fields[i].elem_size);
    list_set(fields[i], list);
    allocated = allocated && list != NULL;
  }
  if (!allocated) {
    free_lists(data, data_size, fields, n);
    return -ENOMEM;
  }
  if (kdev_ioctl(fd, request, data) < 0) {
    int err = -errno;
    free_lists(data, data_size, fields, n);
    return err;
  }
  // A driver must not report more than the lists hold.
  for (size_t i = 0; i < n; i++) *fields[i].count = std::min(*fields[i].count, capacity[i]);
  return 0;
}

int adf_read_device_data(struct adf_device* dev, struct adf_device_data* data) {
  const list_field fields[] = {
      {&data->n_attachments, &data->attachments, sizeof(*data->attachments), ADF_MAX_ATTACHMENTS},
      {&data->n_allowed_attachments, &data->allowed_attachments, sizeof(*data->allowed_attachments),
       ADF_MAX_ATTACHMENTS},
      {&data->custom_data_size, &data->custom_data, 1, ADF_MAX_CUSTOM_DATA_SIZE},
  };
  return read_lists(dev->fd, ADF_GET_DEVICE_DATA, data, sizeof(*data), fields, 3);
}

void adf_free_device_data(struct adf_device_data* data) {
  free(data->attachments);
  free(data->allowed_attachments);
  free(data->custom_data);
  memset(data, 0, sizeof(*data));
}

int adf_attach(struct adf_device* dev, uint32_t overlay_engine_id, uint32_t interface_id) {
  struct adf_attachment_config config = {overlay_engine_id, interface_id};
  return kdev_ioctl(dev->fd, ADF_ATTACH, &config) < 0 ? -errno : 0;
}

// ---------------------------------------------------------------------------
// Interfaces and overlay engines

int adf_open_interface(struct adf_device* dev, uint32_t interface_id, int flags) {
  char path[64];
  snprintf(path, sizeof(path), "/dev/adf-interface%u.%u", dev->id, interface_id);
  int fd = kdev_open(path, flags);
  return fd < 0 ? -errno : fd;
}

int adf_read_interface_data(int fd, struct adf_interface_data* data) {
  const list_field fields[] = {
      {&data->n_available_modes, &data->available_modes, sizeof(*data->available_modes),
       ADF_MAX_MODES},
      {&data->custom_data_size, &data->custom_data, 1, ADF_MAX_CUSTOM_DATA_SIZE},
  };
  return read_lists(fd, ADF_GET_INTERFACE_DATA, data, sizeof(*data), fields, 2);
}

void adf_free_interface_data(struct adf_interface_data* data) {
  free(data->available_modes);
  free(data->custom_data);
  memset(data, 0, sizeof(*data));
}

int adf_open_overlay_engine(struct adf_device* dev, uint32_t overlay_engine_id, int flags) {
  char path[64];
  snprintf(path, sizeof(path), "/dev/adf-overlay-engine%u.%u", dev->id, overlay_engine_id);
  int fd = kdev_open(path, flags);
  return fd < 0 ? -errno : fd;
}

int adf_read_overlay_engine_data(int fd, struct adf_overlay_engine_data* data) {
  const list_field fields[] = {
      {&data->n_supported_formats, &data->supported_formats, sizeof(*data->supported_formats),
       ADF_MAX_SUPPORTED_FORMATS},
      {&data->custom_data_size, &data->custom_data, 1, ADF_MAX_CUSTOM_DATA_SIZE},
  };
  return read_lists(fd, ADF_GET_OVERLAY_ENGINE_DATA, data, sizeof(*data), fields, 2);
}

void adf_free_overlay_engine_data(struct adf_overlay_engine_data* data) {
  free(data->supported_formats);
  free(data->custom_data);
  memset(data, 0, sizeof(*data));
}

static bool interface_is_primary(struct adf_device* dev, uint32_t interface_id) {
  int fd = adf_open_interface(dev, interface_id, O_RDONLY);
  if (fd < 0) return false;
  struct adf_interface_data data;
  bool primary = false;
  if (adf_read_interface_data(fd, &data) == 0) {
    primary = (data.flags & ADF_INTF_FLAG_PRIMARY) != 0;
    adf_free_interface_data(&data);
  }
  kdev_close(fd);
  return primary;
}

static bool engine_supports(struct adf_device* dev, uint32_t engine_id, const uint32_t* formats,
                            size_t n_formats) {
  int fd = adf_open_overlay_engine(dev, engine_id, O_RDONLY);
  if (fd < 0) return false;
  struct adf_overlay_engine_data data;
  bool found = false;
  if (adf_read_overlay_engine_data(fd, &data) == 0) {
    for (size_t i = 0; i < data.n_supported_formats && !found; i++) {
      for (size_t j = 0; j < n_formats && !found; j++)
        found = data.supported_formats[i] == formats[j];
    }
    adf_free_overlay_engine_data(&data);
  }
  kdev_close(fd);
  return found;
}

int adf_find_post_config(struct adf_device* dev, const uint32_t* formats, size_t n_formats,
                         uint32_t* interface_id, uint32_t* overlay_engine_id) {
  uint32_t all[sizeof(k_all_formats) / sizeof(k_all_formats[0])];
  if (formats == NULL || n_formats == 0) {
    n_formats = sizeof(all) / sizeof(all[0]);
    for (size_t i = 0; i < n_formats; i++) all[i] = adf_fourcc(k_all_formats[i]);
    formats = all;
  }
  struct adf_device_data dev_data;
  int err = adf_read_device_data(dev, &dev_data);
  if (err < 0) return err;
  uint32_t* intfs = NULL;
  ssize_t n_intfs = list_nodes("adf-interface", &dev->id, &intfs);
  err = -ENODEV;
  if (n_intfs < 0) err = (int)n_intfs;
  for (ssize_t i = 0; i < n_intfs && err == -ENODEV; i++) {
    if (!interface_is_primary(dev, intfs[i])) continue;
    for (size_t j = 0; j < dev_data.n_allowed_attachments; j++) {
      const struct adf_attachment_config* a = &dev_data.allowed_attachments[j];
      if (a->interface != intfs[i]) continue;
      if (engine_supports(dev, a->overlay_engine, formats, n_formats)) {
        *interface_id = intfs[i];
        *overlay_engine_id = a->overlay_engine;
        err = 0;
        break;
      }
    }
  }
  free(intfs);
  adf_free_device_data(&dev_data);
  return err;
}

// ---------------------------------------------------------------------------
// Buffers, posting and blanking

int adf_alloc_buffer(int interface_fd, uint32_t w, uint32_t h, uint32_t format, uint32_t* offset,
                     uint32_t* pitch) {
  struct adf_simple_buffer_alloc data;
  memset(&data, 0, sizeof(data));
  data.w = (__u16)w;
  data.h = (__u16)h;
  data.format = format;
  if (kdev_ioctl(interface_fd, ADF_SIMPLE_BUFFER_ALLOC, &data) < 0) return -errno;
  *offset = data.offset;
  *pitch = data.pitch;
  return data.fd;
}

int adf_post_buffer(int interface_fd, uint32_t overlay_engine_id, uint32_t w, uint32_t h,
                    uint32_t format, int buf_fd, uint32_t offset, uint32_t pitch,
                    int acquire_fence) {
  struct adf_simple_post_config data;
  memset(&data, 0, sizeof(data));
  data.buf.overlay_engine = overlay_engine_id;
  data.buf.w = w;
  data.buf.h = h;
  data.buf.format = format;
  data.buf.fd[0] = buf_fd;
  data.buf.offset[0] = offset;
  data.buf.pitch[0] = pitch;
  data.buf.n_planes = 1;
  data.buf.acquire_fence = acquire_fence;
  data.complete_fence = -1;
  if (kdev_ioctl(interface_fd, ADF_SIMPLE_POST_CONFIG, &data) < 0) return -errno;
  return data.complete_fence;
}

int adf_blank(int interface_fd, uint8_t mode) {
  return kdev_ioctl(interface_fd, ADF_BLANK, (void*)(uintptr_t)mode) < 0 ? -errno : 0;
}
