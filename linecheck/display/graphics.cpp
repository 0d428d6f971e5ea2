// Graphics core: current colour, current draw surface, software drawing and
// flips through the display backend.
#include "display/graphics.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <mutex>

#include "base/log.h"
#include "display/adf_backend.h"
#include "display/fbdev.h"
#include "display/font.h"

// The graphics lock guards the core's state below (but the colour) and
// every pixel of the draw surface. Recursive, so that a drawing group
// (gr_group_begin) can hold it across the calls it is made of.
struct CAPABILITY("mutex") gr_graphics_lock {
  // Each lock by a thread needs its own unlock by that same thread; the mutex is free for others
  // only once the count is back at zero.
  void lock() ACQUIRE() { mutex.lock(); }
  void unlock() RELEASE() { mutex.unlock(); }
  std::recursive_mutex mutex;
};
gr_graphics_lock gr_lock;

namespace {

// Each thread draws in the colour it set last: a worker's colour never
// reaches the text or buttons another thread draws meanwhile.
thread_local unsigned char gr_current_color[4] = {255, 255, 255, 255};
int overscan_offset_x GUARDED_BY(gr_lock) = 0;
int overscan_offset_y GUARDED_BY(gr_lock) = 0;
gr_backend* gr_backend_current GUARDED_BY(gr_lock) = nullptr;
// Null until a backend has opened, and again if a flip returns no surface; the drawing calls test
// for that and return. The surface belongs to the backend, so nothing here frees it.
gr_surface* gr_draw GUARDED_BY(gr_lock) PT_GUARDED_BY(gr_lock) = nullptr;

// One pointer per glyph into a single block of alpha bitmaps, built once.
unsigned char** glyph_bitmaps GUARDED_BY(gr_lock) = nullptr;

// Holds the graphics lock for one drawing call. Inside a drawing group the
// calling thread holds it already and takes it once more; to the analysis
// each call takes the lock and lets it go, which is what it sees of a
// call made outside a group too.
struct SCOPED_CAPABILITY lock_guard {
  lock_guard() ACQUIRE(gr_lock) { gr_lock.lock(); }
  ~lock_guard() RELEASE() { gr_lock.unlock(); }
  // Not copyable, because a second guard object would unlock once more than was locked.
  lock_guard(const lock_guard&) = delete;
  lock_guard& operator=(const lock_guard&) = delete;
};

// Returns 0 at once when the font is already expanded, so both init functions may call it again.
// The lock is held throughout, so two threads cannot both build the table.
int expand_font(void) {
  lock_guard guard;
  if (glyph_bitmaps != nullptr) return 0;
  unsigned char** bitmaps =
      static_cast<unsigned char**>(calloc(g_glyph_font.glyph_count, sizeof(*bitmaps)));
  unsigned char* block = static_cast<unsigned char*>(calloc(GR_FONT_PIXELS, 1));
  // Either allocation may have failed alone; free accepts null, so both are released without
  // asking which.
  if (bitmaps == nullptr || block == nullptr) {
    free(bitmaps);
    free(block);
    return -1;
  }
  // Glyphs lie one after another at one byte per pixel: indexes below GR_ASCII_GLYPHS take an
  // ascii cell, the rest a wide one. The sum of these cells must fit in GR_FONT_PIXELS, the size
  // of the block.
  size_t offset = 0;
  for (uint32_t i = 0; i < g_glyph_font.glyph_count; i++) {
    bitmaps[i] = block + offset;
    offset += i < GR_ASCII_GLYPHS ? g_glyph_font.ascii_width * g_glyph_font.ascii_height
                                  : g_glyph_font.wide_width * g_glyph_font.wide_height;
  }
  gr_font_expand(g_glyph_font.stream, g_glyph_font.glyph_count, GR_ASCII_GLYPHS,
                 g_glyph_font.ascii_width, g_glyph_font.ascii_height, g_glyph_font.wide_width,
                 g_glyph_font.wide_height, bitmaps);
  // Stored only after expansion, so a failed attempt leaves null and a later call can try again.
  glyph_bitmaps = bitmaps;
  return 0;
}

// The backend's init runs before the lock is taken, and the core's state changes only if it yields
// a surface; on failure the previous backend and surface stay current.
int open_backend(gr_backend* backend) {
  if (backend == nullptr) return -1;
  gr_surface* surface = backend->init(backend);
  if (surface == nullptr) return -1;
  lock_guard guard;
  gr_backend_current = backend;
  gr_draw = surface;
  overscan_offset_x = 0;
  overscan_offset_y = 0;
  return 0;
}

// Writes colour c into one pixel, blended by alpha a (1..255).
inline void put_pixel(unsigned char* px, const unsigned char* c, unsigned a) {
  if (a == 255) {
    px[0] = c[0];
    px[1] = c[1];
    px[2] = c[2];
    return;
  }
  // Weighted mean of new and old colour. With c 200, old value 100 and a 128: (200 * 128 + 100 *
  // 127) / 255 = 150. Byte 3 is not written on either path.
  for (int i = 0; i < 3; i++) px[i] = (unsigned char)((c[i] * a + px[i] * (255 - a)) / 255);
}

}  // namespace

int gr_init(void) {
  if (expand_font() != 0) return -1;
  gr_backend* adf = adf_surface_new();
  if (adf != nullptr) {
    if (open_backend(adf) == 0) return 0;
    // A failed init may leave the backend partly set up, so it is told to exit before the
    // framebuffer is tried.
    adf->exit(adf);
  }
  return open_backend(fbdev_backend());
}

int gr_init_backend(gr_backend* backend) {
  if (expand_font() != 0) return -1;
  return open_backend(backend);
}

// Tries each sequence length in turn, adding one continuation byte per round until the lead byte
// matches the row. For C3 A9, row 0 fails, code becomes 0x30E9, row 1 matches, and the mask 0x7FF
// strips the lead's marker bits to leave 0xE9; the result is 2.
int utf8_decode(uint32_t* code_point, const char* text, size_t length) {
  struct row {
    unsigned lead_mask, lead_value, shift;
    uint32_t code_mask, least;
  };
  static const row rows[6] = {
      {0x80, 0x00, 0, 0x7F, 0},
      {0xE0, 0xC0, 6, 0x7FF, 0x80},
      {0xF0, 0xE0, 12, 0xFFFF, 0x800},
      {0xF8, 0xF0, 18, 0x1FFFFF, 0x10000},
      {0xFC, 0xF8, 24, 0x3FFFFFF, 0x200000},
      {0xFE, 0xFC, 30, 0x7FFFFFFF, 0x4000000},
  };
  if (length == 0) return 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const unsigned lead = s[0];
  uint32_t code = lead;
  for (int r = 0; r < 6; r++) {
    if ((lead & rows[r].lead_mask) == rows[r].lead_value) {
      code &= rows[r].code_mask;
      // Rejects a code point that a shorter sequence could hold: C0 80 decodes to 0, below 0x80,
      // and gives -2.
      if (code < rows[r].least) return -(r + 1);
      *code_point = code;
      return r + 1;
    }
    // Must come before the read of the next byte, which would otherwise lie past the end of the
    // text.
    if ((size_t)(r + 1) >= length) return 0;
    const unsigned next = s[r + 1];
    if ((next & 0xC0) != 0x80) return -(r + 1);
    code = (code << 6) | (next & 0x3F);
  }
  return -6;
}

// Takes no lock itself; gr_text calls it with the lock held. Glyph bytes are coverage, scaled by
// the colour's alpha: coverage 100 at alpha 128 gives 12800 / 255 = 50. Pixels that come to 0 are
// skipped.
void gr_glyph_blend(const unsigned char* glyph, int glyph_row_bytes, unsigned char* destination,
                    int destination_row_bytes, int width, int height) {
  const unsigned char* c = gr_current_color;
  const unsigned alpha = c[3];
  for (int y = 0; y < height; y++) {
    const unsigned char* src = glyph + (size_t)y * glyph_row_bytes;
    unsigned char* dst = destination + (size_t)y * destination_row_bytes;
    for (int x = 0; x < width; x++, dst += 4) {
      unsigned a = alpha == 255 ? src[x] : alpha * src[x] / 255;
      if (a != 0) put_pixel(dst, c, a);
    }
  }
}

namespace {
// Atomic because it may be replaced while another thread draws. gr_text loads it once, so the
// pointer it tests is the one it calls.
std::atomic<gr_text_observer> text_observer{nullptr};
}  // namespace

void gr_set_text_observer(gr_text_observer observer) { text_observer = observer; }

void gr_text(int x, int y, const char* text) {
  lock_guard guard;
  // Runs under the graphics lock and ahead of the early return, so it also sees empty strings and
  // text drawn with no display open. It gets the caller's coordinates, before the overscan offset.
  if (gr_text_observer observer = text_observer.load(); observer != nullptr && text != nullptr) {
    observer(x, y, text,
             (uint32_t)gr_current_color[0] << 16 | (uint32_t)gr_current_color[1] << 8 |
                 gr_current_color[2]);
  }
  if (text == nullptr || *text == '\0' || gr_draw == nullptr || glyph_bitmaps == nullptr) return;
  x += overscan_offset_x;
  // Both cell sizes hang from this top edge, set by the wide height, so narrow and wide glyphs in
  // one line start on the same row.
  const int top = y + overscan_offset_y - (int)g_glyph_font.wide_height;
  const gr_surface* s = gr_draw;
  const char* p = text;
  size_t rest = strlen(text);
  while (rest > 0) {
    if ((unsigned char)*p < 0x20) {
      p++;
      rest--;
      continue;
    }
    uint32_t cp = 0;
    int used = utf8_decode(&cp, p, rest);
    // Zero or a negative count must end the loop: it would not advance, or would step backwards.
    if (used < 1) break;
    int glyph = gr_glyph_index(cp);
    int cell_w =
        glyph < GR_ASCII_GLYPHS ? (int)g_glyph_font.ascii_width : (int)g_glyph_font.wide_width;
    int cell_h =
        glyph < GR_ASCII_GLYPHS ? (int)g_glyph_font.ascii_height : (int)g_glyph_font.wide_height;
    // Clip the cell to the surface: layout may put text partly off screen.
    int x0 = x < 0 ? -x : 0;
    int y0 = top < 0 ? -top : 0;
    int x1 = x + cell_w > s->width ? s->width - x : cell_w;
    int y1 = top + cell_h > s->height ? s->height - top : cell_h;
    if (x0 < x1 && y0 < y1) {
      gr_glyph_blend(glyph_bitmaps[glyph] + (size_t)y0 * cell_w + x0, cell_w,
                     s->data + (size_t)(top + y0) * s->row_bytes + (size_t)(x + x0) * 4,
                     s->row_bytes, x1 - x0, y1 - y0);
    }
    x += cell_w;
    p += used;
    rest -= (size_t)used;
  }
}

// Must be paired with gr_group_end on the same thread; the gr_group object does this by scope.
void gr_group_begin(void) { gr_lock.lock(); }

void gr_group_end(void) { gr_lock.unlock(); }

// Needs no lock, since the colour is thread-local. Values are cut to their low eight bits, not
// clamped: 256 becomes 0.
void gr_color(int red, int green, int blue, int alpha) {
  gr_current_color[0] = (unsigned char)red;
  gr_current_color[1] = (unsigned char)green;
  gr_current_color[2] = (unsigned char)blue;
  gr_current_color[3] = (unsigned char)alpha;
}

void gr_fill(int x1, int y1, int x2, int y2) {
  lock_guard guard;
  const gr_surface* s = gr_draw;
  if (s == nullptr) return;
  x1 += overscan_offset_x;
  y1 += overscan_offset_y;
  x2 += overscan_offset_x;
  y2 += overscan_offset_y;
  // x2 and y2 are exclusive, so they may equal the surface size: on a 720-pixel surface x2 = 720
  // is drawn and 721 drops the rectangle. If x2 <= x1 or y2 <= y1 the loops draw nothing.
  if (x1 < 0 || y1 < 0 || x1 >= s->width || y1 >= s->height || x2 < 1 || y2 < 1 || x2 > s->width ||
      y2 > s->height || gr_current_color[3] == 0) {
    return;
  }
  const unsigned char* c = gr_current_color;
  const unsigned a = c[3];
  for (int y = y1; y < y2; y++) {
    unsigned char* px = s->data + (size_t)y * s->row_bytes + (size_t)x1 * 4;
    for (int x = x1; x < x2; x++, px += 4) put_pixel(px, c, a);
  }
}

void gr_clear(void) {
  lock_guard guard;
  const gr_surface* s = gr_draw;
  if (s == nullptr) return;
  const unsigned char* c = gr_current_color;
  // With three equal bytes one memset does the whole surface, including byte 3 and any row
  // padding; the loop below leaves both as they were.
  if (c[0] == c[1] && c[1] == c[2]) {
    memset(s->data, c[0], (size_t)s->height * s->row_bytes);
    return;
  }
  for (int y = 0; y < s->height; y++) {
    unsigned char* px = s->data + (size_t)y * s->row_bytes;
    for (int x = 0; x < s->width; x++, px += 4) {
      px[0] = c[0];
      px[1] = c[1];
      px[2] = c[2];
    }
  }
}

void gr_point(int x, int y) {
  lock_guard guard;
  const gr_surface* s = gr_draw;
  if (s == nullptr || gr_current_color[3] == 0) return;
  x += overscan_offset_x;
  y += overscan_offset_y;
  if (x < 0 || y < 0 || x >= s->width || y >= s->height) return;
  put_pixel(s->data + (size_t)y * s->row_bytes + (size_t)x * 4, gr_current_color,
            gr_current_color[3]);
}

// The lock covers the draw surface, not the source, so the caller must keep the source unchanged
// meanwhile. Rows go through memcpy, so the two areas must not overlap.
void gr_blit(const gr_surface* source, int sx, int sy, int w, int h, int dx, int dy) {
  lock_guard guard;
  const gr_surface* s = gr_draw;
  if (source == nullptr || s == nullptr) return;
  if (source->pixel_bytes != s->pixel_bytes) {
    printf("gr_blit: source has wrong format\n");
    return;
  }
  dx += overscan_offset_x;
  dy += overscan_offset_y;
  // 64-bit sums: coordinates come from callers and may be large.
  const int64_t dx_end = (int64_t)dx + w, dy_end = (int64_t)dy + h;
  // For instance sx = 2147483600 with w = 100 passes the int limit; in 64 bits the sum stays large
  // and fails the width check.
  const int64_t sx_end = (int64_t)sx + w, sy_end = (int64_t)sy + h;
  if (w <= 0 || h <= 0 || dx < 0 || dy < 0 || dx >= s->width || dy >= s->height ||
      dx_end > s->width || dy_end > s->height || sx < 0 || sy < 0 || sx_end > source->width ||
      sy_end > source->height) {
    return;
  }
  const size_t bytes = (size_t)w * s->pixel_bytes;
  for (int i = 0; i < h; i++) {
    memcpy(s->data + (size_t)(dy + i) * s->row_bytes + (size_t)dx * s->pixel_bytes,
           source->data + (size_t)(sy + i) * source->row_bytes + (size_t)sx * source->pixel_bytes,
           bytes);
  }
}

void gr_flip(void) {
  lock_guard guard;
  if (gr_backend_current == nullptr || gr_draw == nullptr) return;
  // Read before the flip, since the backend may return another surface or alter this one. The copy
  // below needs the old pixels to stay readable after it.
  const uint8_t* old_data = gr_draw->data;
  const int old_row_bytes = gr_draw->row_bytes;
  const int old_height = gr_draw->height;
  gr_draw = gr_backend_current->flip(gr_backend_current);
  // Equal data pointers mean the backend draws on in the same memory, as the framebuffer does with
  // its memory surface, so there is nothing to copy.
  if (gr_draw == nullptr || gr_flip_nocopy() || gr_draw->data == old_data) return;
  LOGD("%s: gr_flip gr_draw->data len: %d, %d IN\n\n", __func__, gr_draw->row_bytes,
       gr_draw->height);
  // The next frame starts from what is on screen, padding included.
  const int rows = old_height < gr_draw->height ? old_height : gr_draw->height;
  if (old_row_bytes == gr_draw->row_bytes) {
    memcpy(gr_draw->data, old_data, (size_t)rows * old_row_bytes);
  } else {
    // Row lengths differ, so each row is copied alone and only as far as the shorter one reaches.
    const int n = old_row_bytes < gr_draw->row_bytes ? old_row_bytes : gr_draw->row_bytes;
    for (int y = 0; y < rows; y++) {
      memcpy(gr_draw->data + (size_t)y * gr_draw->row_bytes, old_data + (size_t)y * old_row_bytes,
             (size_t)n);
    }
  }
}

int gr_width(void) {
  // The offset is taken off twice, once for each side, so callers lay out inside the margins.
  // Without a surface the size is 0.
  lock_guard guard;
  return gr_draw ? gr_draw->width - 2 * overscan_offset_x : 0;
}

int gr_height(void) {
  lock_guard guard;
  return gr_draw ? gr_draw->height - 2 * overscan_offset_y : 0;
}

unsigned int gr_surface_width(const gr_surface* surface) {
  return surface ? (unsigned)surface->width : 0;
}

unsigned int gr_surface_height(const gr_surface* surface) {
  return surface ? (unsigned)surface->height : 0;
}

gr_backend* gr_get_backend(void) {
  lock_guard guard;
  return gr_backend_current;
}

// The lock is released on return, and a later flip may make another surface current; a caller that
// uses the pointer while other threads flip should hold a drawing group.
gr_surface* gr_get_draw_surface(void) {
  lock_guard guard;
  return gr_draw;
}

void gr_set_flip_nocopy(int flag) { gr_flip_nocopy_flag.store(flag != 0); }
