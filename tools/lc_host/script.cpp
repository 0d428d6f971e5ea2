// Input script parsing.
#include "tools/lc_host/script.h"

#include <ctype.h>
#include <hardware/sensors.h>
#include <linux/input.h>
#include <math.h>
#include <stdlib.h>

#include <sstream>

#include "display/keyqueue.h"

// Turns script text into a list of step records and tells which steps wait for the operator's
// turn. script_parse cuts the text into lines and then into steps; parse_step picks a branch by
// the first word and reads the arguments with the small number parsers. Key names and sensor kinds
// are looked up in constant tables. A bad step stops the parse before the caller's list changes.
int script_key_code(const std::string& name) {
  static const struct {
    const char* name;
    int code;
  } names[] = {
      {"down", KEY_VOLUMEDOWN},   {"up", KEY_VOLUMEUP},       {"power", KEY_POWER},
      {"back", KEY_BACK},         {"pass", KEY_VIRTUAL_PASS}, {"fail", KEY_VIRTUAL_FAIL},
      {"next", KEY_VIRTUAL_NEXT}, {"page", KEY_VIRTUAL_NEXT},
  };
  for (const auto& n : names) {
    if (name == n.name) return n.code;
  }
  char* end = nullptr;
  long code = strtol(name.c_str(), &end, 10);
  if (name.empty() || *end != '\0' || code < 1 || code >= KEY_CNT) return -1;
  return (int)code;
}

// An action missing from this list counts as paced, so a new unpaced one must be added here.
bool script_step_paced(const script_step& step) {
  switch (step.action) {
    case STEP_LOG:
    case STEP_WAIT:
    case STEP_INPUT:
    case STEP_SENSOR:
    case STEP_HUB: return false;
    default: return true;
  }
}

namespace {

// The sensors the input and sensor steps name, with the number of values
// an event carries and, for the sensor step, the HAL's sensor type.
struct sensor_kind {
  const char* name;
  int values;
  int hal_type;
  bool has_input;  // the phone has an input device of its own for it
};
const sensor_kind kSensorKinds[] = {
    {"accelerometer", 3, SENSOR_TYPE_ACCELEROMETER, true},
    {"magnetic", 3, SENSOR_TYPE_MAGNETIC_FIELD, false},
    {"gyroscope", 3, SENSOR_TYPE_GYROSCOPE, false},
    {"light", 1, SENSOR_TYPE_LIGHT, true},
    {"pressure", 1, SENSOR_TYPE_PRESSURE, false},
    {"proximity", 1, SENSOR_TYPE_PROXIMITY, true},
};

const sensor_kind* find_sensor_kind(const std::string& name) {
  for (const sensor_kind& k : kSensorKinds) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

// The whole word must be a decimal number from -1000000 to 1000000: "-5" passes, "1.5" stops at
// the point and fails. strtol clamps huge input, which the range test then rejects.
bool parse_signed(std::istringstream& in, int* value) {
  std::string word;
  if (!(in >> word)) return false;
  char* end = nullptr;
  long v = strtol(word.c_str(), &end, 10);
  if (*end != '\0' || v < -1000000 || v > 1000000) return false;
  *value = (int)v;
  return true;
}

bool parse_float(std::istringstream& in, float* value) {
  std::string word;
  if (!(in >> word)) return false;
  char* end = nullptr;
  float v = strtof(word.c_str(), &end);
  // isfinite turns away "nan" and "inf", and also "1e99", which overflows a float to infinity.
  if (*end != '\0' || !isfinite(v)) return false;
  *value = v;
  return true;
}

// The rest of the step as numbers; false when one is not a number.
template <typename T, typename Parse>
bool parse_all(std::istringstream& in, std::vector<T>* out, Parse parse) {
  // Skipping blanks first lets trailing ones end the loop instead of failing as a missing number.
  // No numbers at all also gives true, so callers check the count.
  while (in >> std::ws && !in.eof()) {
    T v;
    if (!parse(in, &v)) return false;
    out->push_back(v);
  }
  return true;
}

// Like parse_signed, but negative numbers fail; it serves coordinates, times and event fields.
bool parse_int(std::istringstream& in, int* value) {
  std::string word;
  if (!(in >> word)) return false;
  char* end = nullptr;
  long v = strtol(word.c_str(), &end, 10);
  if (*end != '\0' || v < 0 || v > 1000000) return false;
  *value = (int)v;
  return true;
}

// One step's text; blank text adds nothing.
int parse_step(const std::string& text, std::vector<script_step>* steps, std::string* error) {
  std::istringstream in(text);
  std::string verb;
  if (!(in >> verb)) return 0;
  script_step step = {STEP_WAIT, 0, 0, "", {}, {}};
  // Stays false for an unknown verb, which thus ends in the error below.
  bool ok = false;
  if (verb == "key") {
    std::string name;
    step.action = STEP_KEY;
    ok = (bool)(in >> name) && (step.a = script_key_code(name)) > 0;
  } else if (verb == "touch") {
    step.action = STEP_TOUCH;
    ok = parse_int(in, &step.a) && parse_int(in, &step.b);
  } else if (verb == "trace") {
    step.action = STEP_TRACE;
    // Four numbers are two points, the shortest trace; an odd count would leave an x without its
    // y.
    ok = parse_all(in, &step.points, parse_int) && step.points.size() >= 4 &&
         step.points.size() % 2 == 0;
  } else if (verb == "pinch") {
    step.action = STEP_PINCH;
    // Each position of the two fingers takes four numbers, so eight are a start and one move, and
    // ten are refused.
    ok = parse_all(in, &step.points, parse_int) && step.points.size() >= 8 &&
         step.points.size() % 4 == 0;
  } else if (verb == "input" || verb == "sensor") {
    step.action = verb == "input" ? STEP_INPUT : STEP_SENSOR;
    const sensor_kind* kind = (in >> step.text) ? find_sensor_kind(step.text) : nullptr;
    if (kind != nullptr && verb == "input") {
      // The count must match the kind exactly: "input light 5 6" fails, and so does any input step
      // for a kind without has_input, such as "magnetic".
      ok = kind->has_input && parse_all(in, &step.points, parse_signed) &&
           (int)step.points.size() == kind->values;
    } else if (kind != nullptr) {
      step.a = kind->hal_type;
      ok = parse_all(in, &step.values, parse_float) && (int)step.values.size() == kind->values;
    }
  } else if (verb == "hub") {
    step.action = STEP_HUB;
    ok = parse_all(in, &step.points, parse_signed) && !step.points.empty();
  } else if (verb == "log") {
    step.action = STEP_LOG;
    // Takes the rest of the step with its inner blanks. script_parse has already cut at "#" and
    // ";", so the text can hold neither.
    std::getline(in >> std::ws, step.text);
    while (!step.text.empty() && isspace((unsigned char)step.text.back())) step.text.pop_back();
    ok = !step.text.empty();
  } else if (verb == "wait") {
    step.action = STEP_WAIT;
    ok = parse_int(in, &step.a);
  } else if (verb == "node") {
    step.action = STEP_NODE;
    std::getline(in >> std::ws, step.text);
    ok = step.text.size() > 1 && step.text[0] == '/' && step.text.find(' ') != std::string::npos;
  } else if (verb == "event") {
    step.action = STEP_EVENT;
    // Sized first because the three numbers are parsed straight into their slots.
    step.points.resize(3);
    ok = (bool)(in >> step.text) && parse_int(in, &step.points[0]) &&
         parse_int(in, &step.points[1]) && parse_int(in, &step.points[2]);
  } else if (verb == "report") {
    step.action = STEP_REPORT;
    ok = parse_int(in, &step.a) && step.a <= 255;
  }
  std::string rest;
  // Words left over make the step bad: "touch 10 20 30" fails on the 30. The log and node branches
  // read to the end, so nothing remains for them.
  if (!ok || (in >> rest)) {
    *error = "bad step: " + text;
    return -1;
  }
  steps->push_back(step);
  return 0;
}

}  // namespace

int script_parse(const std::string& text, std::vector<script_step>* steps, std::string* error) {
  // Steps gather here first, so an error in a later line leaves the caller's list as it was.
  std::vector<script_step> parsed;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t hash = line.find('#');
    // The comment goes before the split at semicolons, so "key up # a; b" gives one step and "b"
    // is never parsed.
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream parts(line);
    std::string part;
    while (std::getline(parts, part, ';')) {
      if (parse_step(part, &parsed, error) != 0) return -1;
    }
  }
  steps->insert(steps->end(), parsed.begin(), parsed.end());
  return 0;
}
