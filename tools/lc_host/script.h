// Input scripts of the host runner: what the simulated operator does.
//
// One step per line or between semicolons; "#" starts a comment to the end
// of the line.
//   key NAME|CODE     press and release a key: down (volume down: next
//                     item; PASS on a verdict screen), up (volume up:
//                     select), power (back; FAIL on a verdict screen), back,
//                     pass, fail, next/page (the on-screen buttons), or a
//                     Linux key code
//   touch X Y         tap the touch screen at screen pixel (X, Y)
//   trace X Y X Y ... one finger down at the first point and moved through
//                     the others in turn (at least two points); it is
//                     lifted once the program waits for the operator again
//   log TEXT          wait until the program logs a line holding TEXT (the
//                     rest of the step, blanks included) after the last key
//                     or touch was played: for screens that change on their
//                     own (blinking LEDs, countdowns)
//   wait MS           let MS milliseconds pass
//
// A key or touch is played once the program waits for the operator, and
// the step ends when it waits again.
#ifndef LC_HOST_SCRIPT_H
#define LC_HOST_SCRIPT_H

#include <string>
#include <vector>

enum script_action { STEP_KEY, STEP_TOUCH, STEP_TRACE, STEP_LOG, STEP_WAIT };

struct script_step {
  script_action action;
  int a;                    // key code, x or milliseconds
  int b;                    // y
  std::string text;         // log text
  std::vector<int> points;  // trace: x, y, x, y, ...
};

// Key code of a key name or decimal code; -1 when unknown.
int script_key_code(const std::string& name);

// Parses script text and appends its steps.
// Returns 0, or -1 with *error describing the first bad step (nothing is
// appended then).
int script_parse(const std::string& text, std::vector<script_step>* steps, std::string* error);

#endif
