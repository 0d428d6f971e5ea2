// Input script parsing.
#include "tools/lc_host/script.h"

#include <ctype.h>
#include <linux/input.h>
#include <stdlib.h>

#include <sstream>

#include "display/keyqueue.h"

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

namespace {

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
  script_step step = {STEP_WAIT, 0, 0, "", {}};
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
    int v;
    ok = true;
    while (ok && in >> std::ws && !in.eof()) {
      ok = parse_int(in, &v);
      step.points.push_back(v);
    }
    ok = ok && step.points.size() >= 4 && step.points.size() % 2 == 0;
  } else if (verb == "log") {
    step.action = STEP_LOG;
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
    step.points.resize(3);
    ok = (bool)(in >> step.text) && parse_int(in, &step.points[0]) &&
         parse_int(in, &step.points[1]) && parse_int(in, &step.points[2]);
  } else if (verb == "report") {
    step.action = STEP_REPORT;
    ok = parse_int(in, &step.a) && step.a <= 255;
  }
  std::string rest;
  if (!ok || (in >> rest)) {
    *error = "bad step: " + text;
    return -1;
  }
  steps->push_back(step);
  return 0;
}

}  // namespace

int script_parse(const std::string& text, std::vector<script_step>* steps, std::string* error) {
  std::vector<script_step> parsed;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t hash = line.find('#');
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
