// Model configuration: which cases a phone supports, which input devices
// carry its sensors and touch screen, and which hardware keys it has.
//
// parse_config() reads PCBA.conf once at start-up, before the input thread
// builds its virtual-key tables; afterwards the tables below are only read.
#pragma once

#include <stdint.h>

#include "base/case_ids.h"

#define PCBA_CONFIG_PATH "/system/etc/linecheck/PCBA.conf"

#define CASE_COUNT 64    // case ids 0 to 63, one slot each
#define DEV_NAME_LEN 64  // device names: at most 63 characters and a NUL
#define KEY_NAME_LEN 64
#define KEY_TABLE_MAX 8  // key lines after the 8th are ignored
#define CONFIG_LINE_MAX 255

// One case slot. Slot n belongs to case id n, whatever id its line wrote.
struct case_entry {
  uint8_t id;    // the id written on the line (kept, never used for lookups)
  uint8_t flag;  // 0 unsupported; 1 supported and counted; other: supported only
};

struct case_config {
  case_entry cases[CASE_COUNT];
  char acc_dev_name[DEV_NAME_LEN];  // "Acc": accelerometer input device
  char hde_dev_name[DEV_NAME_LEN];  // "Hde": headset detect device
  char hdk_dev_name[DEV_NAME_LEN];  // "Hdk": headset key device
  char lux_dev_name[DEV_NAME_LEN];  // "Lux": light sensor device
  char pxy_dev_name[DEV_NAME_LEN];  // "Pxy": proximity sensor device
  char ts_dev_name[DEV_NAME_LEN];   // "Ts": touch screen device
};

// One configured hardware key, in file order.
struct key_entry {
  int key;                   // Linux key code
  char name[KEY_NAME_LEN];   // configured name ("Power", "Menu", ...)
  char label[KEY_NAME_LEN];  // text the key test shows; empty for unknown names
  int state;                 // key test: 1 once the key was pressed
};

extern case_config g_case_config;
extern key_entry key_info[KEY_TABLE_MAX];
extern int key_cnt;

// Reads PCBA_CONFIG_PATH (through the device-path root) into the tables
// above. Returns 0 when the file was read to its end or is empty, -1 when it
// is missing or a line is malformed (entries read before it stay).
int parse_config(void);

// Resets every table to "nothing supported, no devices, no keys".
void config_reset(void);

// Line parsers; each returns 0, or -1 for a malformed line.
// Case line: "<id>\t<flag>\t...". Numbers are decimal, at most 9 digits.
int parse_case_entries(const char* line, int* id, int* flag);
// "sensor\t<type>\t<device name>"
int parse_sensor_entries(const char* line);
// "key\t<name>\t<code>"
int parse_key_entries(const char* line);
// The text after the next run of `sep` in `text` (possibly empty), or NULL
// when `text` holds no `sep`.
const char* parse_string_ptr(const char* text, char sep);

// The configured flag of case `id` (0 for ids of 64 and above).
uint8_t case_flag(case_id id);
// Non-zero when case `id` is supported (its flag is not 0).
int case_supported(case_id id);
// Non-zero when a configured key is named "Menu": the board's virtual-keys
// file is then read for touch devices.
int config_has_menu_key(void);
