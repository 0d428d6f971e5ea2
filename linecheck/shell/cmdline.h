// The kernel command line: whether start-up must wait for the modem control
// service ("modem=shutdown").
#pragma once

#include <stddef.h>

// Finds the first "modem=" in text. Returns 0 with *value/*length set to the
// text after it up to the first white space (or the end), -1 when absent.
int cmdline_modem_value(const char* text, const char** value, size_t* length);

// Reads /proc/cmdline. Returns 1 when its "modem=" value is "shutdown", else
// 0 (no file, empty, no "modem=", any other value).
int factrory_parse_cmdline(void);
