// ADF (Android Display Framework) display backend: tried first by gr_init.
#pragma once

#include "display/surface.h"

// A new ADF backend (every descriptor -1), or NULL when memory runs out.
// Its exit frees it.
gr_backend* adf_surface_new(void);
