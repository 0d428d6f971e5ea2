// ADF display backend: finds a primary interface with an overlay engine that
// can scan out 32-bit RGBX, allocates one or two simple buffers on it and
// posts the drawn one on every flip. Built on the ADF device operations.
#include "display/adf_backend.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

#include "base/log.h"
#include "display/adf_device.h"
#include "platform/host/kernel.h"

struct adf_surface_pdata {
  gr_surface base;
  int fd;  // buffer descriptor, -1 when none
  uint32_t offset;
  uint32_t pitch;
};

struct adf_pdata {
  gr_backend base;  // first, so the backend pointer is the object's
  int intf_fd;      // -1 when none
  uint32_t eng_id;
  uint32_t format;
  unsigned current_surface;
  unsigned n_surfaces;
  adf_surface_pdata surfaces[2];
};

static gr_surface* adf_backend_init(gr_backend* backend);
static gr_surface* adf_backend_flip(gr_backend* backend);
static void adf_backend_blank(gr_backend* backend, bool blank);
static void adf_backend_exit(gr_backend* backend);

static void surface_clear(adf_surface_pdata* surf) {
  memset(surf, 0, sizeof(*surf));
  surf->fd = -1;
}

gr_backend* adf_surface_new(void) {
  adf_pdata* pdata = (adf_pdata*)calloc(1, sizeof(adf_pdata));
  if (pdata == NULL) {
    perror("allocating adf backend failed");
    return NULL;
  }
  pdata->base.init = adf_backend_init;
  pdata->base.flip = adf_backend_flip;
  pdata->base.blank = adf_backend_blank;
  pdata->base.exit = adf_backend_exit;
  pdata->intf_fd = -1;
  surface_clear(&pdata->surfaces[0]);
  surface_clear(&pdata->surfaces[1]);
  return &pdata->base;
}

static void adf_surface_release(adf_surface_pdata* surf) {
  if (surf->base.data != NULL)
    kdev_munmap(surf->base.data, (size_t)surf->pitch * surf->base.height);
  if (surf->fd >= 0) kdev_close(surf->fd);
  surface_clear(surf);
}

static int adf_surface_init(adf_pdata* pdata, const struct adf_drm_mode_modeinfo* mode,
                            adf_surface_pdata* surf) {
  LOGD("%s: adf_ui_init pdata->intf_fd = %d, mode->hdisplay = %d, mode->vdisplay = %d~\n", __func__,
       pdata->intf_fd, mode->hdisplay, mode->vdisplay);
  surface_clear(surf);
  uint32_t offset = 0, pitch = 0;
  int fd = adf_alloc_buffer(pdata->intf_fd, mode->hdisplay, mode->vdisplay, pdata->format, &offset,
                            &pitch);
  LOGD("%s: adf_ui_init surf->fd = %d, surf->offset = %d, surf->pitch = %d!\n", __func__, fd,
       (int)offset, (int)pitch);
  if (fd < 0) return fd;
  surf->fd = fd;
  surf->offset = offset;
  surf->pitch = pitch;
  surf->base.width = mode->hdisplay;
  surf->base.height = mode->vdisplay;
  surf->base.row_bytes = (int)pitch;
  surf->base.pixel_bytes = adf_format_bpp(pdata->format);
  // Drawing writes pixel_bytes per pixel over the whole width of each row.
  if ((uint64_t)pitch < (uint64_t)mode->hdisplay * surf->base.pixel_bytes) {
    LOGE("%s: buffer pitch %u is less than a row of %u pixels\n", __func__, pitch, mode->hdisplay);
    adf_surface_release(surf);
    return -EINVAL;
  }
  void* data = kdev_mmap(NULL, (size_t)mode->vdisplay * pitch, PROT_READ | PROT_WRITE, MAP_SHARED,
                         fd, offset);
  if (data == MAP_FAILED) {
    int err = -errno;
    adf_surface_release(surf);
    return err;
  }
  surf->base.data = (uint8_t*)data;
  return 0;
}

// A device whose interface could not be found, attached, opened or read.
static int interface_failed(struct adf_device* dev, int err) {
  fprintf(stderr, "initializing adf device %u failed: %s\n", dev->id, strerror(-err));
  LOGE("%s: adf_ui_init initializing adf device %u failed: %s\n\n", "adf_init", dev->id,
       strerror(-err));
  return err;
}

static int adf_interface_init(adf_pdata* pdata, struct adf_device* dev) {
  uint32_t intf_id = 0;
  int err = adf_find_post_config(dev, &pdata->format, 1, &intf_id, &pdata->eng_id);
  if (err < 0) return interface_failed(dev, err);
  err = adf_attach(dev, pdata->eng_id, intf_id);
  if (err < 0 && err != -EALREADY) return interface_failed(dev, err);

  int fd = adf_open_interface(dev, intf_id, O_RDWR);
  if (fd < 0) return interface_failed(dev, fd);
  pdata->intf_fd = fd;
  struct adf_interface_data intf_data;
  err = adf_read_interface_data(fd, &intf_data);
  if (err < 0) {
    kdev_close(fd);
    pdata->intf_fd = -1;
    return interface_failed(dev, err);
  }

  err = adf_surface_init(pdata, &intf_data.current_mode, &pdata->surfaces[0]);
  if (err < 0) {
    fprintf(stderr, "allocating surface 0 failed: %s\n", strerror(-err));
    LOGE("%s: allocating surface 0 failed: %s\n\n", __func__, strerror(-err));
    adf_free_interface_data(&intf_data);
    kdev_close(fd);
    pdata->intf_fd = -1;
    return err;
  }
  err = adf_surface_init(pdata, &intf_data.current_mode, &pdata->surfaces[1]);
  if (err < 0) {
    fprintf(stderr, "allocating surface 1 failed: %s\n", strerror(-err));
    LOGE("%s: allocating surface 1 failed: %s\n\n", __func__, strerror(-err));
    surface_clear(&pdata->surfaces[1]);
    pdata->n_surfaces = 1;
  } else {
    pdata->n_surfaces = 2;
  }
  adf_free_interface_data(&intf_data);
  return 0;
}

static gr_surface* adf_backend_init(gr_backend* backend) {
  adf_pdata* pdata = (adf_pdata*)backend;
  pdata->format = adf_fourcc("RX24");
  uint32_t* ids = NULL;
  ssize_t n_dev_ids = adf_list_devices(&ids);
  LOGD("%s: adf_ui_init n_dev_ids = %d\n", "adf_init", (int)n_dev_ids);
  if (n_dev_ids == 0) return NULL;
  if (n_dev_ids < 0) {
    fprintf(stderr, "enumerating adf devices failed: %s\n", strerror((int)-n_dev_ids));
    LOGE("%s: adf_ui_init enumerating adf devices failed: %s\n\n", "adf_init",
         strerror((int)-n_dev_ids));
    return NULL;
  }
  pdata->intf_fd = -1;
  for (ssize_t i = 0; i < n_dev_ids && pdata->intf_fd < 0; i++) {
    struct adf_device dev;
    int err = adf_open_device(ids[i], O_RDWR, &dev);
    if (err < 0) {
      fprintf(stderr, "opening adf device %u failed: %s\n", ids[i], strerror(-err));
      LOGE("%s: adf_ui_init opening adf device %u failed: %s\n\n", "adf_init", ids[i],
           strerror(-err));
      continue;
    }
    // A failed interface logs why; the next device is tried.
    adf_interface_init(pdata, &dev);
    adf_close_device(&dev);
  }
  free(ids);
  if (pdata->intf_fd < 0) return NULL;
  adf_backend_blank(backend, true);
  adf_backend_blank(backend, false);
  pdata->current_surface = 0;
  return &pdata->surfaces[0].base;
}

static gr_surface* adf_backend_flip(gr_backend* backend) {
  adf_pdata* pdata = (adf_pdata*)backend;
  adf_surface_pdata* surf = &pdata->surfaces[pdata->current_surface];
  int fence = adf_post_buffer(pdata->intf_fd, pdata->eng_id, surf->base.width, surf->base.height,
                              pdata->format, surf->fd, surf->offset, surf->pitch, -1);
  if (fence >= 0) kdev_close(fence);
  if (!gr_flip_nocopy()) pdata->current_surface = (pdata->current_surface + 1) % pdata->n_surfaces;
  return &pdata->surfaces[pdata->current_surface].base;
}

static void adf_backend_blank(gr_backend* backend, bool blank) {
  adf_pdata* pdata = (adf_pdata*)backend;
  adf_blank(pdata->intf_fd, blank ? ADF_DPMS_OFF : ADF_DPMS_ON);
}

static void adf_backend_exit(gr_backend* backend) {
  adf_pdata* pdata = (adf_pdata*)backend;
  for (unsigned i = 0; i < 2; i++) adf_surface_release(&pdata->surfaces[i]);
  if (pdata->intf_fd >= 0) kdev_close(pdata->intf_fd);
  free(pdata);
}
