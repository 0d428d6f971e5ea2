// Draw surfaces and display backends: what the graphics core draws into and
// the object that gives it buffers and shows them.
//
// A backend is a record of four operations, called by the graphics core only:
// init once, and exit only after a failed init, both before the core draws
// with the backend; then flip after every frame and blank to switch the panel
// off and on, under the core's graphics lock.
#pragma once

#include <stdint.h>

#include <atomic>

// The records themselves, in the layout the camera library draws its preview
// through.
#include "vendor/draw_surface.h"

// The no-copy flag of the graphics core (gr_set_flip_nocopy): while it is
// set, a flip shows the draw buffer and drawing goes on in that same buffer.
// The backends read it on every flip; it may be set from any thread.
inline std::atomic<int> gr_flip_nocopy_flag{0};

inline bool gr_flip_nocopy() { return gr_flip_nocopy_flag.load() != 0; }
