// PCBA.conf: the per-model list of supported cases, sensor input devices and
// hardware keys. Lines are TAB-separated; see config.h for the grammar.
#include "base/config.h"

#include <ctype.h>
#include <limits.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/log.h"
#include "platform/host/devpath.h"

case_config g_case_config;
key_entry key_info[KEY_TABLE_MAX];
int key_cnt;

// Number fields of a case line hold at most this many digits.
static const int kNumberMax = 9;

void config_reset(void) {
  memset(&g_case_config, 0, sizeof(g_case_config));
  memset(key_info, 0, sizeof(key_info));
  key_cnt = 0;
}

uint8_t case_flag(case_id id) { return id < CASE_COUNT ? g_case_config.cases[id].flag : 0; }

int case_supported(case_id id) { return case_flag(id) != 0; }

int config_has_menu_key(void) {
  for (int i = 0; i < key_cnt; i++) {
    if (strcmp(key_info[i].name, "Menu") == 0) return 1;
  }
  return 0;
}

// Copies at most n bytes of src into a buffer of `size` bytes, cutting to
// size - 1 and terminating.
static void copy_cut(char* dst, size_t size, const char* src, size_t n) {
  if (n > size - 1) n = size - 1;
  memcpy(dst, src, n);
  dst[n] = '\0';
}

const char* parse_string_ptr(const char* text, char sep) {
  const char* p = strchr(text, sep);
  if (p == NULL) {
    LOGE("%s: %s is null!\n", __func__, text);
    return NULL;
  }
  while (*p == sep) p++;
  return p;
}

// Reads a decimal field of 1 to kNumberMax digits that ends in a TAB.
// Returns the position after the TAB, or NULL.
static const char* parse_number_field(const char* p, int* value) {
  int n = 0;
  long v = 0;
  while (isdigit((unsigned char)p[n])) {
    if (n == kNumberMax) return NULL;
    v = v * 10 + (p[n] - '0');
    n++;
  }
  if (n == 0 || p[n] != '\t') return NULL;
  *value = (int)v;
  return p + n + 1;
}

int parse_case_entries(const char* line, int* id, int* flag) {
  const char* p = parse_number_field(line, id);
  if (p == NULL) return -1;
  // The flag is one byte in the table and in the result files; a larger
  // value would wrap and could turn a supported case off.
  if (parse_number_field(p, flag) == NULL || *flag > 255) return -1;
  return 0;
}

int parse_sensor_entries(const char* line) {
  const char* type = parse_string_ptr(line, '\t');
  if (type == NULL) return -1;
  const char* name = parse_string_ptr(type, '\t');
  if (name == NULL) return -1;
  size_t type_len = strcspn(type, "\t");

  char type_buf[DEV_NAME_LEN];
  char name_buf[DEV_NAME_LEN];
  copy_cut(type_buf, sizeof(type_buf), type, type_len);
  copy_cut(name_buf, sizeof(name_buf), name, strlen(name));
  LOGD("%s: sensor type = %s; sensor name = %s\n", __func__, type_buf, name_buf);

  static const struct {
    const char* type;
    char* dst;
  } kTypes[] = {
      {"Ts", g_case_config.ts_dev_name},   {"Acc", g_case_config.acc_dev_name},
      {"Pxy", g_case_config.pxy_dev_name}, {"Lux", g_case_config.lux_dev_name},
      {"Hde", g_case_config.hde_dev_name}, {"Hdk", g_case_config.hdk_dev_name},
  };
  for (const auto& t : kTypes) {
    if (type_len == strlen(t.type) && strncmp(type, t.type, type_len) == 0) {
      memcpy(t.dst, name_buf, sizeof(name_buf));
    }
  }
  LOGD("%s: TS_DEV_NAME:%s\n", __func__, g_case_config.ts_dev_name);
  LOGD("%s: ACC_DEV_NAME:%s\n", __func__, g_case_config.acc_dev_name);
  LOGD("%s: PXY_DEV_NAME:%s\n", __func__, g_case_config.pxy_dev_name);
  LOGD("%s: LUX_DEV_NAME:%s\n", __func__, g_case_config.lux_dev_name);
  LOGD("%s: HED_DEV_NAME:%s\n", __func__, g_case_config.hde_dev_name);
  LOGD("%s: HEK_DEV_NAME:%s\n", __func__, g_case_config.hdk_dev_name);
  return 0;
}

static const char* key_label(const char* name) {
  static const struct {
    const char* name;
    const char* label;
  } kLabels[] = {
      {"Power", "Power Key"},       {"VolumeDown", "Volumedown Key"},
      {"VolumeUp", "Volumeup Key"}, {"Camera", "Camera Key"},
      {"Home", "Homepage Key"},     {"Menu", "Menu Key"},
      {"Back", "Back Key"},         {"F1", "F1 key"},
  };
  for (const auto& l : kLabels) {
    if (strcmp(name, l.name) == 0) return l.label;
  }
  return NULL;
}

int parse_key_entries(const char* line) {
  const char* name = parse_string_ptr(line, '\t');
  if (name == NULL) return -1;
  const char* code = parse_string_ptr(name, '\t');
  if (code == NULL) return -1;
  if (key_cnt >= KEY_TABLE_MAX) return 0;

  key_entry* k = &key_info[key_cnt];
  memset(k, 0, sizeof(*k));
  copy_cut(k->name, sizeof(k->name), name, strcspn(name, "\t"));
  k->key = (int)strtol(code, NULL, 10);
  const char* label = key_label(k->name);
  if (label == NULL) {
    LOGD("%s: invalid key\n", __func__);
  } else {
    copy_cut(k->label, sizeof(k->label), label, strlen(label));
  }
  LOGD("%s: key_info[%d].key:%s,key_info[%d].key:%d\n", __func__, key_cnt, k->name, key_cnt,
       k->key);
  key_cnt++;
  return 0;
}

// Reads the next line into buf (at most CONFIG_LINE_MAX characters), without
// its newline and a trailing "\r". A longer line is consumed to its end and
// handled by its first CONFIG_LINE_MAX characters; read byte by byte, so a
// stray NUL in a line cannot hide where the line ends. Returns 0 at end of
// file.
static int read_config_line(FILE* f, char* buf, size_t size) {
  size_t len = 0;
  int c;
  bool any = false;
  while ((c = getc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (len < size - 1) buf[len++] = (char)c;
  }
  if (!any) return 0;
  buf[len] = '\0';
  len = strlen(buf);
  if (len > 0 && buf[len - 1] == '\r') buf[--len] = '\0';
  return 1;
}

int parse_config(void) {
  const char* path = PCBA_CONFIG_PATH;
  config_reset();
  char real[PATH_MAX];
  FILE* f = dev_path(real, sizeof(real), path) == 0 ? fopen(real, "re") : NULL;
  if (f == NULL) {
    log_failure(errno, __LINE__, "%s: mmitest open %s failed! %d IN", __func__, path, -1);
    return -1;
  }

  char line[CONFIG_LINE_MAX + 1];
  int case_lines = 0;
  int lines = 0;
  while (read_config_line(f, line, sizeof(line))) {
    lines++;
    int ret = 0;
    if (line[0] == '#') {
      continue;
    } else if (isdigit((unsigned char)line[0])) {
      int id = 0, flag = 0;
      ret = parse_case_entries(line, &id, &flag);
      if (ret == 0) {
        if (case_lines < CASE_COUNT) {
          g_case_config.cases[case_lines].id = (uint8_t)id;
          g_case_config.cases[case_lines].flag = (uint8_t)flag;
        }
        case_lines++;
      }
    } else if (strncmp(line, "sensor", 6) == 0) {
      ret = parse_sensor_entries(line);
    } else if (strncmp(line, "key", 3) == 0) {
      ret = parse_key_entries(line);
    } else {
      LOGD("%s: can't check line = %s\n", __func__, line);
    }
    if (ret < 0) {
      LOGE("%s: mmitest parse %s,buffer=%s return %d.  reload\n", __func__, path, line, ret);
      fclose(f);
      return -1;
    }
  }
  fclose(f);
  if (lines == 0 || case_lines <= 63) LOGD("%s: mmitest parse slog.conf failed\n", __func__);
  return 0;
}
