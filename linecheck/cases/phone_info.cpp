// The "> Version" and "> Phone Info Test" screens of the phone information
// menu, with the phase-check record, the MAC address files and the UID.
#include "cases/phone_info.h"

#include <cutils/properties.h>
#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "cases/case_handlers.h"
#include "cases/modem.h"
#include "cases/node_text.h"
#include "display/graphics.h"
#include "display/menu.h"
#include "platform/host/devpath.h"
#include "platform/host/kernel.h"
#include "base/log.h"

#ifndef LINECHECK_MAC_PREFIX
#define LINECHECK_MAC_PREFIX 0x02, 0x4c, 0x43
#endif

const uint8_t mac_prefix[3] = {LINECHECK_MAC_PREFIX};

namespace {

// Where the fields of the two layouts lie.
struct phase_layout {
  size_t bytes, sn_bytes, sn1, sn2, station_num, names, name_bytes, slots;
  int sign_bits;
};
const phase_layout kVm09 = {PHASE_VM09_BYTES, 24, 4, 28, 52, 56, 10, 19, 16};
const phase_layout kVm15 = {PHASE_VM15_BYTES, 64, 4, 68, 132, 136, 15, 23, 32};
const size_t kVm09Sign = 252;
const size_t kVm15Sign = 484;
const size_t kVm15Item = 488;

const int kFirstRow = 2;
const mode_t kMacFileMode = 0644;
const mode_t kMacDirMode = 0755;

uint32_t le32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

const phase_layout* layout_of(uint32_t magic) {
  if (magic == PHASE_MAGIC_VM05 || magic == PHASE_MAGIC_VM09) return &kVm09;
  if (magic == PHASE_MAGIC_VM15) return &kVm15;
  return nullptr;
}

// Copies a text field of `slot` bytes and terminates it.
void copy_slot(char* dest, const uint8_t* src, size_t slot) {
  size_t n = strnlen((const char*)src, slot);
  memcpy(dest, src, n);
  dest[n] = '\0';
}

int is_alnum(char c) { return isalnum((unsigned char)c); }

void format_mac(const uint8_t mac[6], char* out, size_t size) {
  snprintf(out, size, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4],
           mac[5]);
}

int mac_is_zero(const uint8_t mac[6]) {
  for (int i = 0; i < 6; i++) {
    if (mac[i] != 0) return 0;
  }
  return 1;
}

int file_exists(const char* path) {
  char real[PATH_MAX];
  struct stat st;
  return dev_path(real, sizeof(real), path) == 0 && lstat(real, &st) == 0;
}

// Makes the directory of a MAC working file, and its parents, when missing.
int make_mac_dir(const char* dir) {
  char real[PATH_MAX];
  if (dev_path(real, sizeof(real), dir) < 0) return -1;
  for (char* p = real + 1; *p != '\0'; p++) {
    if (*p != '/') continue;
    *p = '\0';
    if (mkdir(real, kMacDirMode) < 0 && errno != EEXIST) return -1;
    *p = '/';
  }
  if (mkdir(real, kMacDirMode) < 0 && errno != EEXIST) return -1;
  return 0;
}

const char* mac_dir_for(int bluetooth) {
  return bluetooth ? "/data/misc/bluedroid/" : "/data/misc/wifi/";
}

int ensure_mac_dir(int bluetooth) {
  if (make_mac_dir(mac_dir_for(bluetooth)) == 0) return 0;
  if (bluetooth) {
    LOGE("%s: mkdir /data/misc/bluedroid/ failed.\n", "write_mac_to_file");
  } else {
    LOGE("%s: mkdir /data/misc/wifi/ failed.\n", "write_mac_to_file");
  }
  return -1;
}

// Replaces the content of a MAC working file. Root writes here, so a link
// planted in place of the file is refused, and the mode is set on the
// descriptor.
int write_working_file(const char* path, const char* text) {
  char real[PATH_MAX];
  if (dev_path(real, sizeof(real), path) < 0) return -1;
  int fd = open(real, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kMacFileMode);
  if (fd < 0) return -1;
  size_t len = strlen(text);
  ssize_t n = write(fd, text, len);
  int ok = n == (ssize_t)len && fchmod(fd, kMacFileMode) == 0;
  if (close(fd) != 0) ok = 0;
  return ok ? 0 : -1;
}

void add_item(info_item* items, int* n, ui_style style, const char* text) {
  if (*n >= INFO_MAX_ITEMS) return;
  items[*n].style = style;
  snprintf(items[*n].text, sizeof(items[*n].text), "%s", text);
  (*n)++;
}

// Waits on an info page: 2 ends the screen, 4 turns the page when there is
// one; other keys wait again.
int wait_on_page(int more) {
  for (;;) {
    int ret = ui_handle_button(nullptr, "Next", "Back");
    if (ret == UI_RESULT_FAIL) return UI_RESULT_FAIL;
    if (ret == UI_RESULT_NEXT && more) return UI_RESULT_NEXT;
  }
}

}  // namespace

// ---- phase-check record ----

size_t phase_record_size(uint32_t magic) {
  const phase_layout* l = layout_of(magic);
  return l == nullptr ? 0 : l->bytes;
}

int phase_decode(const uint8_t* data, size_t len, phase_record* out) {
  memset(out, 0, sizeof(*out));
  if (len < 4) return -1;
  const phase_layout* l = layout_of(le32(data));
  if (l == nullptr || len < l->bytes) return -1;
  copy_slot(out->sn1, data + l->sn1, l->sn_bytes);
  copy_slot(out->sn2, data + l->sn2, l->sn_bytes);
  out->station_num = (int32_t)le32(data + l->station_num);
  int stations = out->station_num;
  if (stations > (int)l->slots) stations = (int)l->slots;
  if (stations > PHASE_MAX_STATIONS) stations = PHASE_MAX_STATIONS;
  if (stations < 0) stations = 0;
  out->stations = stations;
  for (int i = 0; i < stations; i++) {
    copy_slot(out->names[i], data + l->names + (size_t)i * l->name_bytes, l->name_bytes);
  }
  out->sign_bits = l->sign_bits;
  if (l == &kVm09) {
    uint32_t both = le32(data + kVm09Sign);
    out->test_sign = both & 0xFFFFu;
    out->item = both >> 16;
  } else {
    out->test_sign = le32(data + kVm15Sign);
    out->item = le32(data + kVm15Item);
  }
  out->valid = 1;
  return 0;
}

int isStationTest(const phase_record* rec, int station) {
  int tested = station >= rec->sign_bits || !(rec->test_sign >> station & 1u);
  LOGD("%s: pTestSign[%d]:%u; return:%d; %d IN\n", __func__, station, rec->test_sign, tested, 1);
  return tested;
}

int isStationPass(const phase_record* rec, int station) {
  int pass = station >= rec->sign_bits || !(rec->item >> station & 1u);
  LOGD("%s: pItem[%d]:%u; return:%d; %d IN\n", __func__, station, rec->item, pass, 1);
  return pass;
}

int checkPhaseValue(phase_record* out) {
  memset(out, 0, sizeof(*out));
  uint8_t data[PHASE_VM15_BYTES];
  int fd = kdev_open(MISCDATA_PATH, O_RDONLY | O_CLOEXEC);
  ssize_t n = fd < 0 ? -1 : kdev_read(fd, data, 4);
  if (fd >= 0) kdev_close(fd);
  if (n != 4) {
    log_failure(errno, 1, "%s: fail to open miscdata! %d IN", __func__, 1);
  } else {
    const uint32_t magic = le32(data);
    LOGD("%s: mmitest magic: 0x%x!;sizeof(phase_check_vm15)= %d, %d IN\n", __func__, magic,
         PHASE_VM15_BYTES, 2);
    const size_t size = phase_record_size(magic);
    if (size > 0) {
      fd = kdev_open(MISCDATA_PATH, O_RDONLY | O_CLOEXEC);
      size_t got = 0;
      while (fd >= 0 && got < size) {
        ssize_t r = kdev_read(fd, data + got, size - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += (size_t)r;
      }
      if (fd >= 0) kdev_close(fd);
      LOGD("%s: mmitest check phase value %d IN\n", __func__, 3);
      if (phase_decode(data, got, out) == 0) {
        LOGD("%s: StationNum = %d; iTestSign: %u; iItem: %u; %d IN \n\n", __func__,
             out->station_num, out->test_sign, out->item, 4);
        for (int i = 0; i < out->stations; i++) {
          LOGD("%s: pStationName[%d]= %s; %d IN\n\n", __func__, i, out->names[i], 5);
        }
      }
    }
  }
  LOGD("%s: mmitest phase_check=%s\n", __func__, out->valid ? "Valid" : "Invalid");
  return out->valid ? 0 : -1;
}

static void get_sn(const phase_record* rec, const char* sn, int which, char* buf, size_t size) {
  const char* invalid = which == 1 ? "Invalid sn1" : "Invalid sn2";
  if (!rec->valid) {
    LOGD("%s: mmitest out of sn%d1\n", which == 1 ? "getSn1" : "getSn2", which);
    snprintf(buf, size, "%s", invalid);
  } else if (!is_alnum(sn[0])) {
    LOGD("%s: mmitest out of sn%d2\n", which == 1 ? "getSn1" : "getSn2", which);
    snprintf(buf, size, "%s", invalid);
  } else {
    LOGD("%s: mmitest out of sn%d3\n", which == 1 ? "getSn1" : "getSn2", which);
    snprintf(buf, size, "%s", sn);
  }
}

void getSn1(const phase_record* rec, char* buf, size_t size) {
  get_sn(rec, rec->sn1, 1, buf, size);
}

void getSn2(const phase_record* rec, char* buf, size_t size) {
  get_sn(rec, rec->sn2, 2, buf, size);
}

int getTestsAndResult(const phase_record* rec, info_item* items, int n) {
  if (!rec->valid || rec->station_num <= 0 || rec->stations <= 0) {
    LOGD("%s: mmitest out of Result1\n", __func__);
    add_item(items, &n, UI_STYLE_RED, "NOT TEST");
    return n;
  }
  if (!is_alnum(rec->names[0][0])) {
    LOGD("%s: mmitest out of Result2 %d IN\n", __func__, 1);
    add_item(items, &n, UI_STYLE_RED, "NOT TEST");
    return n;
  }
  for (int i = 0; i < rec->stations; i++) {
    char text[INFO_ITEM_BYTES];
    ui_style style;
    const char* word;
    if (!isStationTest(rec, i)) {
      style = UI_STYLE_TEXT;
      word = "NOT TEST";
    } else if (!isStationPass(rec, i)) {
      style = UI_STYLE_RED;
      word = "FAILED";
    } else {
      style = UI_STYLE_GREEN;
      word = "PASS";
    }
    snprintf(text, sizeof(text), "%s %s\n", rec->names[i], word);
    add_item(items, &n, style, text);
  }
  return n;
}

// ---- UID ----

void uid_from_text(const char* text, char* buf, size_t size) {
  const char* colon = strchr(text, ':');
  const char* newline = colon == nullptr ? nullptr : strchr(colon, '\n');
  if (colon == nullptr || newline == nullptr || colon + 2 > newline) {
    snprintf(buf, size, "Invalid");
    return;
  }
  const char* start = colon + 2;
  int len = (int)(newline - start);
  snprintf(buf, size, "%.*s", len, start);
  LOGD("%s: mmitest out of uid: %s! uid length: %d! %d IN\n", "getUid", buf, len, 3);
  if (!is_alnum(buf[0])) {
    LOGD("%s: mmitest out of uid: %s! %d IN\n", "getUid", buf, 4);
    snprintf(buf, size, "Invalid");
  }
}

void getUid(char* buf, size_t size) {
  const char* path = UID_PATH_1;
  int fd = kdev_open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    path = UID_PATH_2;
    fd = kdev_open(path, O_RDONLY | O_CLOEXEC);
  }
  LOGD("%s: fd: %d! %d IN\n", __func__, fd, 1);
  if (fd < 0) {
    log_failure(errno, 2, "%s: can't get fstat! %d IN\n", __func__, 2);
    snprintf(buf, size, "Invalid");
    return;
  }
  char data[51];
  ssize_t n = kdev_read(fd, data, sizeof(data) - 1);
  kdev_close(fd);
  data[n > 0 ? n : 0] = '\0';
  LOGD("%s: %s data read ret: %d, size: %d, data: %s\n", __func__, path, (int)n,
       (int)(sizeof(data) - 1), data);
  uid_from_text(data, buf, size);
}

// ---- MAC addresses ----

static int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int mac_from_text(const char* text, uint8_t mac[6]) {
  // By hand: sscanf's %2x also takes a sign, blanks and single digits.
  uint8_t v[6];
  const char* p = text;
  for (int i = 0; i < 6; i++) {
    if (i > 0 && *p++ != ':') return -1;
    int hi = hex_digit(p[0]);
    int lo = hi < 0 ? -1 : hex_digit(p[1]);
    if (lo < 0) return -1;
    v[i] = (uint8_t)(hi << 4 | lo);
    p += 2;
  }
  // Blanks may end the line; what follows the first line is not looked at.
  p += strspn(p, " \t");
  if (*p != '\0' && *p != '\r' && *p != '\n') return -1;
  memcpy(mac, v, sizeof(v));
  return 0;
}

int read_mac_from_file(const char* path, uint8_t mac[6]) {
  char text[64];
  if (node_read_text(path, text, sizeof(text)) < 0) return -1;
  if (mac_from_text(text, mac) == 0) {
    char shown[18];
    format_mac(mac, shown, sizeof(shown));
    LOGD("%s: mac from configuration file %s: %s\n", __func__, path, shown);
  } else {
    memset(mac, 0, 6);
  }
  return 0;
}

int write_mac_to_file(const char* path, const uint8_t mac[6]) {
  if (ensure_mac_dir(strcmp(path, BT_MAC_WORKING) == 0) < 0) return -1;
  char text[18];
  format_mac(mac, text, sizeof(text));
  if (write_working_file(path, text) < 0) {
    log_failure(errno, 1, "%s: write %s failed", __func__, path);
    return -1;
  }
  LOGD("%s: write mac to configuration file: %s\n", __func__, text);
  return 0;
}

int force_replace_file(const char* working, const char* factory) {
  char line[100];
  if (node_read_text(factory, line, sizeof(line)) < 0 ||
      ensure_mac_dir(strcmp(factory, BT_MAC_FACTORY) == 0) < 0 ||
      (line[strcspn(line, "\n")] = '\0', write_working_file(working, line) < 0)) {
    log_failure(errno, 1, "%s: force_replace_config_file open fail.", __func__);
    return -1;
  }
  LOGD("%s: force_replace_config_file: %s\n", __func__, line);
  return 0;
}

uint32_t get_seed(void) {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  uint32_t seed = (uint32_t)((uint64_t)tv.tv_sec * 1000000u + (uint64_t)tv.tv_usec);
  LOGD("%s: generate seed: %lu\n", __func__, (unsigned long)seed);
  return seed;
}

void create_random_mac(uint8_t mac[6]) {
  LOGD("%s: generate random mac\n", __func__);
  unsigned seed = get_seed();
  for (int i = 0; i < 6; i++) mac[i] = (uint8_t)rand_r(&seed);
  memcpy(mac, mac_prefix, sizeof(mac_prefix));
}

void generate_bt_mac(uint8_t mac[6]) {
  // A zero address counts as absent, in either file.
  if (file_exists(BT_MAC_WORKING)) {
    LOGD("%s: bt configuration file exists\n", __func__);
    memset(mac, 0, 6);
    read_mac_from_file(BT_MAC_WORKING, mac);
    if (!mac_is_zero(mac)) return;
  }
  if (file_exists(BT_MAC_FACTORY)) {
    LOGD("%s: bt factory configuration file exists\n", __func__);
    memset(mac, 0, 6);
    read_mac_from_file(BT_MAC_FACTORY, mac);
    if (!mac_is_zero(mac)) {
      force_replace_file(BT_MAC_WORKING, BT_MAC_FACTORY);
      return;
    }
  }
  create_random_mac(mac);
  write_mac_to_file(BT_MAC_WORKING, mac);
}

void generate_wifi_mac(uint8_t mac[6]) {
  if (file_exists(WIFI_MAC_FACTORY)) {
    LOGD("%s: wifi factory configuration file exists\n", __func__);
    memset(mac, 0, 6);
    read_mac_from_file(WIFI_MAC_FACTORY, mac);
    if (!mac_is_zero(mac)) {
      force_replace_file(WIFI_MAC_WORKING, WIFI_MAC_FACTORY);
      return;
    }
  }
  if (file_exists(WIFI_MAC_WORKING)) {
    LOGD("%s: wifi configuration file exists\n", __func__);
    memset(mac, 0, 6);
    read_mac_from_file(WIFI_MAC_WORKING, mac);
    if (!mac_is_zero(mac)) return;
  }
  create_random_mac(mac);
  write_mac_to_file(WIFI_MAC_WORKING, mac);
}

// ---- the screens ----

int test_version_show(void) {
  ui_clear_screen();
  ui_set_title("=== Phone Software Version ===");
  ui_set_style_colour(UI_STYLE_TEXT);
  char value[PROPERTY_VALUE_MAX];
  char line[PROPERTY_VALUE_MAX + 32];
  property_get("ro.product.model", value, "");
  snprintf(line, sizeof(line), "BB Chip: %s", value);
  int row = ui_draw_text_line(kFirstRow, 0, line);
  property_get("ro.build.version.release", value, "");
  snprintf(line, sizeof(line), "Android Version:%s", value);
  row = ui_draw_text_line(row + 1, 0, line);

  char kernel[256];
  if (node_read_text("/proc/version", kernel, sizeof(kernel)) < 0) {
    log_failure(errno, 1, "%s: open %s fail!", __func__, "/proc/version");
    row++;
  } else {
    LOGD("%s: kernelver: %s\n", __func__, kernel);
    row = ui_draw_text_line(row + 1, 0, kernel);
  }
  char modem[MODEM_TEXT_BYTES + 1];
  modem_get_version(modem, sizeof(modem));
  LOGD("%s: modemver: %s\n", __func__, modem);
  ui_draw_text_line(row + 1, 0, modem);
  gr_flip();
  while (ui_handle_button(nullptr, "Next", "Back") != UI_RESULT_FAIL) {
  }
  return 0;
}

int test_phone_info_show(void) {
  ui_clear_screen();
  ui_set_title("> Phone Info Test");

  uint8_t bt[6] = {0}, wifi[6] = {0};
  char bt_text[18], wifi_text[18];
  generate_bt_mac(bt);
  format_mac(bt, bt_text, sizeof(bt_text));
  LOGD("%s: mmitest info_show Local MAC address:%s\n", __func__, bt_text);
  generate_wifi_mac(wifi);
  format_mac(wifi, wifi_text, sizeof(wifi_text));
  LOGD("%s: mmitest info_show Local MAC address:%s\n", __func__, wifi_text);

  static phase_record rec;
  checkPhaseValue(&rec);
  char sn1[PHASE_SN_BYTES + 1], sn2[PHASE_SN_BYTES + 1];
  getSn1(&rec, sn1, sizeof(sn1));
  getSn2(&rec, sn2, sizeof(sn2));
  LOGD("%s: mmitest sn1=%s\n", __func__, sn1);
  LOGD("%s: mmitest sn2=%s\n", __func__, sn2);
  char uid[64];
  getUid(uid, sizeof(uid));

  static info_item items[INFO_MAX_ITEMS];
  int n = 0;
  char imei[MODEM_IMEI_BYTES];
  add_item(items, &n, UI_STYLE_TEXT, "SN:");
  add_item(items, &n, strcmp(sn1, "Invalid sn1") == 0 ? UI_STYLE_RED : UI_STYLE_GREEN, sn1);
  add_item(items, &n, strcmp(sn2, "Invalid sn2") == 0 ? UI_STYLE_RED : UI_STYLE_GREEN, sn2);
  add_item(items, &n, UI_STYLE_TEXT, "IMEI:");
  modem_get_imei(0, imei, sizeof(imei));
  add_item(items, &n, UI_STYLE_GREEN, imei);
  modem_get_imei(1, imei, sizeof(imei));
  add_item(items, &n, UI_STYLE_GREEN, imei);
  add_item(items, &n, UI_STYLE_TEXT, "Bluetooth Mac:");
  add_item(items, &n, UI_STYLE_GREEN, bt_text);
  add_item(items, &n, UI_STYLE_TEXT, "WIFI Mac:");
  if (wifi[0] & 1) {
    add_item(items, &n, UI_STYLE_RED, "Invalid WIFI Mac");
  } else {
    add_item(items, &n, UI_STYLE_GREEN, wifi_text);
  }
  add_item(items, &n, UI_STYLE_TEXT, "Phasecheck Result:");
  n = getTestsAndResult(&rec, items, n);
  add_item(items, &n, UI_STYLE_TEXT, "UID:");
  add_item(items, &n, UI_STYLE_GREEN, uid);

  const int h = gr_height();
  const int page_end = (h - h / 8) / 35;
  int row = kFirstRow;
  for (int i = 0; i < n; i++) {
    ui_set_style_colour(items[i].style);
    row = ui_draw_text_line(row, 0, items[i].text);
    if (row >= page_end) {
      gr_flip();
      const int more = i + 1 < n;
      if (wait_on_page(more) == UI_RESULT_FAIL) return 0;
      ui_set_style_colour(UI_STYLE_TITLE_BAR);
      gr_fill(0, 0, gr_width(), h);
      ui_set_title("> Phone Info Test");
      row = kFirstRow;
    }
  }
  gr_flip();
  wait_on_page(0);
  return 0;
}
