// How clang's thread-safety analysis sees drawing groups: a group holds the
// graphics lock from gr_group_begin() to gr_group_end() (or for the life of
// a gr_group), and drawing calls are accepted inside a group and outside
// one alike. The clean case must compile without a diagnostic and each
// misuse below must be rejected with the diagnostic its line names.
// Compiled one case at a time by check_analysis.cmake.
//
// expect group_left_open: mutex 'gr_lock' is still held at the end of function
// expect group_ended_unbegun: releasing mutex 'gr_lock' that was not held
#include "display/graphics.h"

namespace {

void draw_in_scoped_group(void) {
  gr_group group;
  gr_fill(0, 0, 10, 10);
  gr_text(0, 35, "grouped");
}

void draw_in_group(void) {
  gr_group_begin();
  gr_fill(0, 0, 10, 10);
  gr_flip();
  gr_group_end();
}

void draw_alone(void) {
  gr_fill(0, 0, 10, 10);
  gr_flip();
}

}  // namespace

// Outside the namespace, so that GCC does not warn of a case left unused.
#if defined(CASE_group_left_open)
void leave_open(void) {
  gr_group_begin();
  gr_fill(0, 0, 10, 10);
}
#elif defined(CASE_group_ended_unbegun)
void end_unbegun(void) {
  gr_fill(0, 0, 10, 10);
  gr_group_end();
}
#endif

int main() {
  draw_in_scoped_group();
  draw_in_group();
  draw_alone();
  return 0;
}
