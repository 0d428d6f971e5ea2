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
//   node PATH TEXT    rewrite a node of the phone (sysfs switch) with TEXT
//   event DEV T C V   the device DEV ("headset") sends an event of type T,
//                     code C and value V, and a sync
//   report BYTE       the voice trigger chip reports BYTE (1: a recognition)
//
// A key, touch, node, event or report is played once the program waits for
// the operator, and the step ends when it waits again; a log step after it
// waits for lines logged from then on.
#ifndef LC_HOST_SCRIPT_H
#define LC_HOST_SCRIPT_H

#include <string>
#include <vector>

enum script_action {
  STEP_KEY,
  STEP_TOUCH,
  STEP_TRACE,
  STEP_LOG,
  STEP_WAIT,
  STEP_NODE,
  STEP_EVENT,
  STEP_REPORT,
};

struct script_step {
  script_action action;
  int a;                    // key code, x, milliseconds or reported byte
  int b;                    // y
  std::string text;         // log text; node: "PATH TEXT"; event: the device
  std::vector<int> points;  // trace: x, y, x, y, ...; event: type, code, value
};

// Key code of a key name or decimal code; -1 when unknown.
int script_key_code(const std::string& name);

// Parses script text and appends its steps.
// Returns 0, or -1 with *error describing the first bad step (nothing is
// appended then).
int script_parse(const std::string& text, std::vector<script_step>* steps, std::string* error);

#endif
