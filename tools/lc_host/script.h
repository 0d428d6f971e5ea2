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
//                     or touch was played and after the line of the log step
//                     before: for screens that change on their own (blinking
//                     LEDs, countdowns)
//   wait MS           let MS milliseconds pass
//   node PATH TEXT    rewrite a node of the phone (sysfs switch) with TEXT
//   event DEV T C V   the device DEV ("headset") sends an event of type T,
//                     code C and value V, and a sync
//   report BYTE       the voice trigger chip reports BYTE (1: a recognition)
//   pinch X1 Y1 X2 Y2 X1 Y1 X2 Y2 ...
//                     two fingers down at (X1, Y1) and (X2, Y2) and moved
//                     together through the further pairs of points (at
//                     least one); they stay down until the next key, touch,
//                     trace, pinch, node, event or report (or the end), and
//                     are then moved into the title bar and lifted, so that
//                     their lift presses no on-screen button
//   input KIND V...   a sensor's own input device reports: accelerometer X
//                     Y Z (ABS_X, ABS_Y, ABS_Z), light LUX (ABS_MISC),
//                     proximity DISTANCE (ABS_DISTANCE; 0 is near)
//   sensor KIND V...  the sensors HAL delivers one event of a sensor:
//                     accelerometer, magnetic, gyroscope X Y Z; light,
//                     pressure, proximity V
//   hub ANSWER...     the sensor hub's calibration result node gives these
//                     numbers to its next reads, one a read (and nothing
//                     once they are used up)
//
// A key, touch, trace, pinch, node, event or report is played once the
// program waits for the operator, and the step ends when it waits again; a
// log step after it waits for lines logged from then on. The other steps do
// not wait for the operator's turn: they are for screens that go on by
// themselves. An input step is played once the sensor test has the device
// open and ends when it has read the events; a sensor step ends when the
// HAL has handed the event over (the test must have opened the HAL: follow
// a log line of it first); a hub step only queues its answers.
#pragma once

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
  STEP_PINCH,
  STEP_INPUT,
  STEP_SENSOR,
  STEP_HUB,
};

struct script_step {
  script_action action;
  int a;             // key code, x, milliseconds or reported byte
  int b;             // y
  std::string text;  // log text; node: "PATH TEXT"; event, input, sensor: the kind
  // trace, pinch: x, y, x, y, ...; event: type, code, value; input: the
  // values; hub: the answers
  std::vector<int> points;
  std::vector<float> values;  // sensor: the event's values
};

// Whether the step waits for the operator's turn (see above).
bool script_step_paced(const script_step& step);

// Key code of a key name or decimal code; -1 when unknown.
int script_key_code(const std::string& name);

// Parses script text and appends its steps.
// Returns 0, or -1 with *error describing the first bad step (nothing is
// appended then).
int script_parse(const std::string& text, std::vector<script_step>* steps, std::string* error);
