// Graphics core: software drawing on 4-byte pixels, text in the built-in
// glyph font (font.h).
//
// The core keeps one current draw surface, obtained from a display backend
// (ADF first, the framebuffer as fallback) and handed back on every flip,
// and a current colour for each thread that draws. Pixels are written byte 0
// red, 1 green, 2 blue; byte 3 is left alone except by a grey gr_clear.
//
// Threads: every drawing call and every flip takes one graphics lock, so
// worker threads may draw and flip while the main thread does. gr_color()
// sets the colour of the calling thread only (opaque white until it is
// first set), so one thread's colour never reaches another thread's
// drawing. A drawing group holds the lock across several calls of one
// thread, so that no other thread's flip shows them half done.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "display/surface.h"
#include "thread_safety/annotations.h"

// Expands the built-in font (once), then opens the display: the ADF backend,
// else the framebuffer. Returns 0, or -1 when no display could be opened.
int gr_init(void);
// As gr_init, with the given backend instead of the device's. Used by the
// host runner's memory display and by tests.
int gr_init_backend(gr_backend* backend);

// Decodes one UTF-8 sequence of at most `length` bytes. Returns the bytes
// used (1 to 6) with *code_point set, 0 when the text ends inside the
// sequence, or a negative value for an invalid sequence.
int utf8_decode(uint32_t* code_point, const char* text, size_t length);

// Draws a UTF-8 string; y is the bottom edge of the line (cells start at
// y - 35). Control bytes take no room; an invalid or cut sequence ends the
// string; a character the font lacks is an 18-pixel blank.
void gr_text(int x, int y, const char* text);
// Test seam: called by gr_text() with every string it is asked to draw and
// the calling thread's colour (0xRRGGBB), before drawing. NULL removes it.
typedef void (*gr_text_observer)(int x, int y, const char* text, uint32_t rgb);
void gr_set_text_observer(gr_text_observer observer);

// Sets the calling thread's colour (each 0 to 255).
void gr_color(int red, int green, int blue, int alpha);
// The graphics lock, named here for the thread-safety analysis: a drawing
// group holds it. Only graphics.cpp can lock it; other code holds it through
// a group. It is recursive and every drawing call and flip takes it too, so
// those carry no annotation: they may be called inside a group or outside
// one. (The analysis knows no recursive locks: two groups opened in one
// function would look like one lock taken twice.)
struct CAPABILITY("mutex") gr_graphics_lock;
extern gr_graphics_lock gr_lock;

// Begins and ends a drawing group: between the two, other threads neither
// draw nor flip. Groups nest; keep them short and never wait inside one.
void gr_group_begin(void) ACQUIRE(gr_lock);
void gr_group_end(void) RELEASE(gr_lock);
struct SCOPED_CAPABILITY gr_group {
  gr_group() ACQUIRE(gr_lock) { gr_group_begin(); }
  ~gr_group() RELEASE() { gr_group_end(); }
  gr_group(const gr_group&) = delete;
  gr_group& operator=(const gr_group&) = delete;
};
// Fills columns x1..x2-1 of rows y1..y2-1; a rectangle that leaves the
// surface is dropped whole.
void gr_fill(int x1, int y1, int x2, int y2);
// Fills the whole surface; alpha is ignored.
void gr_clear(void);
// Sets one pixel; points off the surface are dropped.
void gr_point(int x, int y);
// Copies a w x h rectangle of `source` at (sx, sy) to (dx, dy), unblended.
void gr_blit(const gr_surface* source, int sx, int sy, int w, int h, int dx, int dy);
// Shows the drawn frame and takes the next draw surface. Unless the no-copy
// flag is set the next surface starts as a copy of the frame just shown.
void gr_flip(void);

int gr_width(void);
int gr_height(void);
unsigned int gr_surface_width(const gr_surface* surface);
unsigned int gr_surface_height(const gr_surface* surface);
gr_backend* gr_get_backend(void);
gr_surface* gr_get_draw_surface(void);

// While set, flips show the draw buffer and drawing goes on in it.
void gr_set_flip_nocopy(int flag);

// Blends an alpha bitmap into 4-byte pixels in the current colour. The
// caller has clipped width and height to the destination.
void gr_glyph_blend(const unsigned char* glyph, int glyph_row_bytes, unsigned char* destination,
                    int destination_row_bytes, int width, int height);
