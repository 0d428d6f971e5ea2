// Input scripts of the host runner: what the simulated operator does.
//
// One step per line (or per ';' in an inline script); '#' starts a comment.
//   key NAME|CODE     press and release a key: down (volume down: next
//                     item), up (volume up: select), power, back, pass,
//                     fail, next/page (the on-screen buttons), or a Linux
//                     key code
//   touch X Y         tap the touch screen at screen pixel (X, Y)
//   trace X Y X Y ... one finger down at the first point, moved through the
//                     others in turn, then lifted (at least two points)
//   wait MS           let MS milliseconds pass
#ifndef LC_HOST_SCRIPT_H
#define LC_HOST_SCRIPT_H

#include <string>
#include <vector>

enum script_action { STEP_KEY, STEP_TOUCH, STEP_TRACE, STEP_WAIT };

struct script_step {
  script_action action;
  int a;  // key code, x or milliseconds
  int b;  // y
  std::vector<int> points;  // trace: x, y, x, y, ...
};

// Key code of a key name or decimal code; -1 when unknown.
int script_key_code(const std::string& name);

// Parses script text (lines or ';'-separated steps) and appends its steps.
// Returns 0, or -1 with *error describing the first bad step.
int script_parse(const std::string& text, std::vector<script_step>* steps, std::string* error);

#endif
