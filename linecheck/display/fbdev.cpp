// Linux framebuffer backend: maps /dev/graphics/fb0, double-buffered through
// the panning offset when the memory holds two screens, otherwise drawing
// into a memory surface that every flip copies to the screen.
#include "display/fbdev.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/fb.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

#include "base/log.h"
#include "platform/host/kernel.h"

#define FB_DEVICE "/dev/graphics/fb0"

struct fbdev_state {
  gr_backend base;  // first, so the backend pointer is the state's
  int fd;
  struct fb_var_screeninfo vi;
  struct fb_fix_screeninfo fi;
  uint8_t* mapped;
  size_t mapped_len;
  gr_surface fb[2];
  bool double_buffered;
  int draw_index;  // buffer drawn next when double-buffered
  gr_surface* draw;
};

static gr_surface* fbdev_init(gr_backend* backend);
static gr_surface* fbdev_flip(gr_backend* backend);
static void fbdev_blank(gr_backend* backend, bool blank);
static void fbdev_exit(gr_backend* backend);

static fbdev_state g_fbdev = {
    {fbdev_init, fbdev_flip, fbdev_blank, fbdev_exit}, -1, {}, {}, NULL, 0, {}, false, 1, NULL,
};

gr_backend* fbdev_backend(void) { return &g_fbdev.base; }

static fbdev_state* state_of(gr_backend* backend) { return (fbdev_state*)backend; }

// Shows buffer n; with the no-copy flag clear the other buffer is drawn next.
static void fbdev_set_displayed(fbdev_state* fb, int n, bool nocopy) {
  if (n > 1 || !fb->double_buffered) return;
  fb->vi.yoffset = (uint32_t)(n * fb->fb[0].height);
  fb->vi.bits_per_pixel = (uint32_t)(fb->fb[0].pixel_bytes * 8);
  if (kdev_ioctl(fb->fd, FBIOPUT_VSCREENINFO, &fb->vi) < 0) perror("active fb swap failed");
  if (!nocopy) fb->draw_index = 1 - n;
}

static void fbdev_release(fbdev_state* fb) {
  if (fb->mapped != NULL) kdev_munmap(fb->mapped, fb->mapped_len);
  fb->mapped = NULL;
  fb->mapped_len = 0;
  if (fb->fd >= 0) kdev_close(fb->fd);
  fb->fd = -1;
}

static gr_surface* fbdev_init(gr_backend* backend) {
  fbdev_state* fb = state_of(backend);
  int fd = kdev_open(FB_DEVICE, O_RDWR);
  if (fd < 0) {
    perror("cannot open fb0");
    return NULL;
  }
  fb->fd = fd;
  if (kdev_ioctl(fd, FBIOGET_FSCREENINFO, &fb->fi) < 0 ||
      kdev_ioctl(fd, FBIOGET_VSCREENINFO, &fb->vi) < 0) {
    perror("failed to get fb0 info");
    fbdev_release(fb);
    return NULL;
  }
  const struct fb_var_screeninfo* vi = &fb->vi;
  printf(
      "fb0 reports (possibly inaccurate):\n"
      "  vi.bits_per_pixel = %d\n"
      "  vi.red.offset   = %3d   .length = %3d\n"
      "  vi.green.offset = %3d   .length = %3d\n"
      "  vi.blue.offset  = %3d   .length = %3d\n",
      vi->bits_per_pixel, vi->red.offset, vi->red.length, vi->green.offset, vi->green.length,
      vi->blue.offset, vi->blue.length);

  // Drawing writes 4-byte pixels over yres rows of line_length bytes: any
  // other pixel size, or less memory than that, would be written past. The
  // product is taken in 64 bits: a 32-bit size_t would wrap it.
  const uint64_t screen_size = (uint64_t)fb->fi.line_length * vi->yres;
  if (vi->bits_per_pixel != 32) {
    LOGE("%s: fb0 has %u bits per pixel, only 32 can be drawn\n", __func__, vi->bits_per_pixel);
    fbdev_release(fb);
    return NULL;
  }
  if (vi->xres == 0 || vi->yres == 0 || fb->fi.line_length < (uint64_t)vi->xres * 4 ||
      fb->fi.smem_len < screen_size) {
    LOGE("%s: fb0 memory %u bytes is less than one %ux%u screen of %u-byte rows\n", __func__,
         fb->fi.smem_len, vi->xres, vi->yres, fb->fi.line_length);
    fbdev_release(fb);
    return NULL;
  }

  const size_t screen_bytes = (size_t)screen_size;  // at most smem_len

  void* bits = kdev_mmap(NULL, fb->fi.smem_len, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (bits == MAP_FAILED) {
    perror("failed to mmap framebuffer");
    fbdev_release(fb);
    return NULL;
  }
  fb->mapped = (uint8_t*)bits;
  fb->mapped_len = fb->fi.smem_len;
  memset(bits, 0, fb->fi.smem_len);

  fb->fb[0].width = (int)vi->xres;
  fb->fb[0].height = (int)vi->yres;
  fb->fb[0].row_bytes = (int)fb->fi.line_length;
  fb->fb[0].pixel_bytes = (int)(vi->bits_per_pixel / 8);
  fb->fb[0].data = fb->mapped;
  memset(fb->fb[0].data, 0, screen_bytes);

  if (fb->fi.smem_len < 2 * screen_size) {
    fb->double_buffered = false;
    fb->draw = (gr_surface*)malloc(sizeof(gr_surface));
    uint8_t* data = fb->draw ? (uint8_t*)malloc(screen_bytes) : NULL;
    if (data == NULL) {
      printf("failed to allocate in-memory surface\n");
      free(fb->draw);
      fb->draw = NULL;
      fbdev_release(fb);
      return NULL;
    }
    *fb->draw = fb->fb[0];
    fb->draw->data = data;
  } else {
    fb->double_buffered = true;
    fb->fb[1] = fb->fb[0];
    fb->fb[1].data = fb->mapped + screen_bytes;
    fb->draw_index = 1;
    fb->draw = &fb->fb[1];
  }
  memset(fb->draw->data, 0, screen_bytes);

  fbdev_set_displayed(fb, 0, gr_flip_nocopy());
  printf("framebuffer: %d (%d x %d)\n", fb->fd, fb->draw->width, fb->draw->height);
  fbdev_blank(backend, true);
  fbdev_blank(backend, false);
  return fb->draw;
}

static gr_surface* fbdev_flip(gr_backend* backend) {
  fbdev_state* fb = state_of(backend);
  if (fb->draw == NULL) return NULL;
  if (fb->double_buffered) {
    // The buffer just drawn is shown; without no-copy the one shown until
    // now becomes the draw surface.
    bool nocopy = gr_flip_nocopy();
    fbdev_set_displayed(fb, fb->draw_index, nocopy);
    fb->draw = &fb->fb[fb->draw_index];
  } else {
    memcpy(fb->fb[0].data, fb->draw->data, (size_t)fb->draw->height * fb->draw->row_bytes);
  }
  return fb->draw;
}

static void fbdev_blank(gr_backend* backend, bool blank) {
  fbdev_state* fb = state_of(backend);
  intptr_t mode = blank ? FB_BLANK_POWERDOWN : FB_BLANK_UNBLANK;
  if (kdev_ioctl(fb->fd, FBIOBLANK, (void*)mode) < 0) perror("ioctl(): blank");
}

static void fbdev_exit(gr_backend* backend) {
  fbdev_state* fb = state_of(backend);
  if (!fb->double_buffered && fb->draw != NULL) {
    free(fb->draw->data);
    free(fb->draw);
  }
  fbdev_release(fb);
  fb->draw = NULL;
  fb->double_buffered = false;
}
