// Touch screen tests (cases 1 and 2): the cell frame of the TP test and the
// workers of both tests, which read the touch input device directly.
#pragma once

// Name fragments tried, in order, to find the touch input device.
extern const char* const touch_name_list[9];

// TP test frame: 32 cells along the screen edge, the four band corners
// marked. Draws the frame and resets the count to 4.
void area_rectangle_init(void);
// Marks the cell under the screen point (x, y), if any, and pushes the pass
// key once all are marked. Returns the number of marked cells.
int area_rectangle_check(int x, int y);

// Clears the screen and draws the multi-touch squares around both points.
void multi_tp_draw(int x1, int y1, int x2, int y2);

void* tp_thread(void* arg);
void* multitouch_thread(void* arg);
