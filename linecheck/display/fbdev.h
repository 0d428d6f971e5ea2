// Linux framebuffer display backend on /dev/graphics/fb0: the fallback when
// no ADF device can be used.
#pragma once

#include "display/surface.h"

// The one framebuffer backend object (static; never freed).
gr_backend* fbdev_backend(void);
