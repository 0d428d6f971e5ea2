// Phone information: the version screen and the info screen, with the
// pieces they are built from — the phase-check record that the production
// stations write into the miscdata partition, the Bluetooth and WiFi MAC
// address files, and the chip's UID.
//
// Thread rules: the screens and these helpers run on the UI thread.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "display/menu.h"

#define MISCDATA_PATH "/dev/block/platform/sdio_emmc/by-name/miscdata"
#define BT_MAC_FACTORY "/productinfo/btmac.txt"
#define WIFI_MAC_FACTORY "/productinfo/wifimac.txt"
#define BT_MAC_WORKING "/data/misc/bluedroid/btmac.txt"
#define WIFI_MAC_WORKING "/data/misc/wifi/wifimac.txt"
#define UID_PATH_1 "/sys/class/misc/vlmr_efuse_otp/uid"
#define UID_PATH_2 "/sys/class/misc/vlmr_otp_ap_efuse/uid"

#define PHASE_MAGIC_VM05 0x564D3035u
#define PHASE_MAGIC_VM09 0x564D3039u
#define PHASE_MAGIC_VM15 0x564D3135u
#define PHASE_VM09_BYTES 256
#define PHASE_VM15_BYTES 492
#define PHASE_MAX_STATIONS 50
#define PHASE_MAX_SLOTS 23  // station name slots of the larger layout
#define PHASE_SN_BYTES 64

// A phase-check record, decoded. Texts are copied within their slots and
// always terminated.
struct phase_record {
  int valid;
  char sn1[PHASE_SN_BYTES + 1];
  char sn2[PHASE_SN_BYTES + 1];
  int station_num;     // as stored
  int stations;        // names read: StationNum capped at the slots and at 50
  int sign_bits;       // bits per field: 16 (VM05/VM09) or 32 (VM15)
  uint32_t test_sign;  // bit i set: station i not tested
  uint32_t item;       // bit i set: station i failed
  char names[PHASE_MAX_SLOTS][16];
};

// Bytes of the record that `magic` selects, or 0 for an unknown magic.
size_t phase_record_size(uint32_t magic);
// Decodes `len` bytes read from the start of the partition. The record is
// valid only when all of its bytes are there. Returns 0 when valid, else -1.
int phase_decode(const uint8_t* data, size_t len, phase_record* out);
// Reads and decodes the record from the partition (logged as the info screen
// does). Returns 0 when valid, else -1 (out->valid 0).
int checkPhaseValue(phase_record* out);
// Station i has bits and was not tested / failed; stations past the field's
// width count as tested and passed.
int isStationTest(const phase_record* rec, int station);
int isStationPass(const phase_record* rec, int station);

void getSn1(const phase_record* rec, char* buf, size_t size);
void getSn2(const phase_record* rec, char* buf, size_t size);
// The UID from the first source that opens, or "Invalid".
void getUid(char* buf, size_t size);
// The UID in the text of a UID node, or "Invalid".
void uid_from_text(const char* text, char* buf, size_t size);

// ---- MAC addresses ----

// The address in a MAC file's text: six fields of exactly two hex digits
// separated by ':', then nothing but blanks and tabs up to the end of the
// text or of its first line ('\r' or '\n'). Returns 0, or -1 (mac
// untouched) for any other text.
int mac_from_text(const char* text, uint8_t mac[6]);
// Reads a MAC file (mac_from_text) into mac; a malformed file gives six zero
// bytes. Returns 0, or -1 (mac unchanged) when the file cannot
// be opened.
int read_mac_from_file(const char* path, uint8_t mac[6]);
// Writes the address as text, creating the directory when missing. Returns
// 0, or -1 (logged).
int write_mac_to_file(const char* path, const uint8_t mac[6]);
// Copies the first line of the factory file to the working path.
int force_replace_file(const char* working, const char* factory);
void create_random_mac(uint8_t mac[6]);
uint32_t get_seed(void);
// Finds or makes the address: the Bluetooth working file wins over its
// factory copy, the WiFi factory copy over its working file.
void generate_bt_mac(uint8_t mac[6]);
void generate_wifi_mac(uint8_t mac[6]);
// The first three bytes of every generated address.
extern const uint8_t mac_prefix[3];

// ---- the info screen's items ----

#define INFO_ITEM_BYTES 128
#define INFO_MAX_ITEMS (11 + PHASE_MAX_STATIONS + 2)

struct info_item {
  ui_style style;  // UI_STYLE_TEXT, UI_STYLE_RED or UI_STYLE_GREEN
  char text[INFO_ITEM_BYTES];
};

// The per-station lines of the record (or a single red "NOT TEST"), appended
// at items[n]. Returns the new count.
int getTestsAndResult(const phase_record* rec, info_item* items, int n);
