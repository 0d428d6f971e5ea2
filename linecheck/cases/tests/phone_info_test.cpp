// Phone information: the phase-check record built byte by byte, the MAC
// address files on fixture trees, the UID, and the two screens.
#include <gtest/gtest.h>
#include <linux/input.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cases/case_handlers.h"
#include "cases/modem.h"
#include "cases/phone_info.h"
#include "cases/tests/screen_text.h"
#include "cases/tests/ui_script.h"
#include "display/keyqueue.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"

namespace {

const uint32_t kWhite = ScreenText::kWhite;
const uint32_t kRed = ScreenText::kRed;
const uint32_t kGreen = ScreenText::kGreen;

// A record image: the magic as stored (little-endian) and fields at their
// offsets.
struct Image {
  // Starts out as zeros, so a text put into a field is ended by the zero byte after it unless it
  // fills the whole field. The setters do not check offsets; what they write must lie within size.
  std::vector<uint8_t> bytes;
  Image(uint32_t magic, size_t size) : bytes(size, 0) { put32(0, magic); }
  Image& put32(size_t at, uint32_t v) {
    // Stores the lowest byte first, whatever the host's byte order: 0x12345678 becomes 78 56 34
    // 12.
    for (int i = 0; i < 4; i++) bytes[at + i] = (uint8_t)(v >> (8 * i));
    return *this;
  }
  Image& text(size_t at, const std::string& s) {
    memcpy(&bytes[at], s.data(), s.size());
    return *this;
  }
  Image& fill(size_t at, size_t n, char c) {
    memset(&bytes[at], c, n);
    return *this;
  }
  // Built from the whole range and not from a C string, so the zero bytes inside the record are
  // kept.
  std::string str() const { return std::string(bytes.begin(), bytes.end()); }
};

// Two serial numbers of 64 bytes at 4 and 68, the station count at 132, then 23 name slots of 15
// bytes from 136. These end at 481, and the two result words follow at 484 and 488. A bit set in
// sign means the station was not tested; one set in item means it failed.
Image vm15(int stations, uint32_t sign, uint32_t item) {
  Image im(PHASE_MAGIC_VM15, PHASE_VM15_BYTES);
  im.text(4, "SN15A").text(68, "SN15B").put32(132, (uint32_t)stations);
  // Writes at most 23 names even if the stored count is larger, as further ones would run over the
  // result words. A negative count writes none.
  for (int i = 0; i < stations && i < 23; i++) im.text(136 + 15 * i, "ST" + std::to_string(i));
  return im.put32(484, sign).put32(488, item);
}

// The smaller layout: serial numbers of 24 bytes at 4 and 28, the count at 52, and 19 name slots
// of 10 bytes from 56. One word at 252 carries both sets of bits, the "not tested" ones in the low
// half and the "failed" ones in the high half.
Image vm09(uint32_t magic, int stations, uint32_t sign_and_item) {
  Image im(magic, PHASE_VM09_BYTES);
  im.text(4, "SN09A").text(28, "SN09B").put32(52, (uint32_t)stations);
  for (int i = 0; i < stations && i < 19; i++) im.text(56 + 10 * i, "S" + std::to_string(i));
  return im.put32(252, sign_and_item);
}

struct Line {
  std::string text;
  int style;
  bool operator==(const Line& o) const { return text == o.text && style == o.style; }
};
// Lets gtest print a differing line as its style and text instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "(" << l.style << " " << l.text << ")";
}

std::vector<Line> results_of(const phase_record& rec) {
  // Shared by all calls and overwritten by the next one, so the texts are copied into lines before
  // returning.
  static info_item items[INFO_MAX_ITEMS];
  int n = getTestsAndResult(&rec, items, 0);
  std::vector<Line> lines;
  for (int i = 0; i < n; i++) lines.push_back({items[i].text, items[i].style});
  return lines;
}

TEST(PhaseRecord, DecodedAsATable) {
  // Stations 16 and up of the smaller layout have no bits: passed.
  std::vector<Line> vm09_all;
  // The lines expected for the word 0x00020001: bit 0 of the low half makes S0 not tested, bit 1
  // of the high half makes S1 failed, and the other 17 pass. Styles are 0 for not tested, 2 for
  // failed and 4 for passed.
  for (int i = 0; i < 19; i++) {
    vm09_all.push_back({"S" + std::to_string(i) +
                            (i == 0   ? " NOT TEST\n"
                             : i == 1 ? " FAILED\n"
                                      : " PASS\n"),
                        i == 0   ? 0
                        : i == 1 ? 2
                                 : 4});
  }
  Image reversed(0, PHASE_VM15_BYTES);
  reversed = vm15(3, 0, 0);
  reversed.text(0, "VM15");  // the characters in reading order: not the stored form
  Image bad_name = vm15(2, 0, 0);
  // Turns "ST0" into "-x0". The second name is still good, but a bad first name turns the whole
  // list into the single line "NOT TEST".
  bad_name.text(136, "-x");
  Image long_sn = vm15(1, 0, 0);
  // Fills both fields to their last byte. With no zero between them, a reader that looks for a
  // terminator would run from the first serial number into the second.
  long_sn.fill(4, 64, 'A').fill(68, 64, 'B');

  struct Case {
    const char* what;
    std::string bytes;
    int valid;
    std::string sn1, sn2;
    std::vector<Line> lines;
  } cases[] = {
      {"three stations",
       vm15(3, 0b100, 0b010).str(),
       1,
       "SN15A",
       "SN15B",
       {{"ST0 PASS\n", 4}, {"ST1 FAILED\n", 2}, {"ST2 NOT TEST\n", 0}}},
      {"VM09 halves",
       vm09(PHASE_MAGIC_VM09, 2, 0x2u << 16 | 0x1u).str(),
       1,
       "SN09A",
       "SN09B",
       {{"S0 NOT TEST\n", 0}, {"S1 FAILED\n", 2}}},
      {"VM05 with high bits in neither half", vm09(PHASE_MAGIC_VM05, 19, 0x00020001u).str(), 1,
       "SN09A", "SN09B", vm09_all},
      {"reversed magic", reversed.str(), 0, "Invalid sn1", "Invalid sn2", {{"NOT TEST", 2}}},
      {"unknown magic",
       Image(0x12345678, 492).str(),
       0,
       "Invalid sn1",
       "Invalid sn2",
       {{"NOT TEST", 2}}},
      {"no stations", vm15(0, 0, 0).str(), 1, "SN15A", "SN15B", {{"NOT TEST", 2}}},
      {"first name not a letter or digit", bad_name.str(), 1, "SN15A", "SN15B", {{"NOT TEST", 2}}},
      {"short read",
       vm15(3, 0, 0).str().substr(0, 491),
       0,
       "Invalid sn1",
       "Invalid sn2",
       {{"NOT TEST", 2}}},
      {"SN fields without terminator",
       long_sn.str(),
       1,
       std::string(64, 'A'),
       std::string(64, 'B'),
       {{"ST0 PASS\n", 4}}},
  };
  for (const Case& c : cases) {
    // Read by the getters below even when decoding failed, so phase_decode has to fill the record
    // in that case too; the "Invalid sn1" texts depend on it.
    phase_record rec;
    EXPECT_EQ(c.valid ? 0 : -1, phase_decode((const uint8_t*)c.bytes.data(), c.bytes.size(), &rec))
        << c.what;
    // One byte more than the field, as a full serial number of 64 characters still needs its
    // terminator.
    char sn[PHASE_SN_BYTES + 1];
    getSn1(&rec, sn, sizeof(sn));
    EXPECT_EQ(c.sn1, sn) << c.what;
    getSn2(&rec, sn, sizeof(sn));
    EXPECT_EQ(c.sn2, sn) << c.what;
    EXPECT_EQ(c.lines, results_of(rec)) << c.what;
  }
}

TEST(PhaseRecord, StationsAreCappedAtTheLayoutsSlots) {
  struct Case {
    std::string bytes;
    int stations;
  } cases[] = {
      {vm15(50, 0, 0).str(), 23},
      {vm15(1000, 0, 0).str(), 23},
      {vm09(PHASE_MAGIC_VM09, 50, 0).str(), 19},
      {vm15(-5, 0, 0).str(), 0},
  };
  for (const Case& c : cases) {
    phase_record rec;
    ASSERT_EQ(0, phase_decode((const uint8_t*)c.bytes.data(), c.bytes.size(), &rec));
    EXPECT_EQ(c.stations, rec.stations);
    // No stations still gives one line, the "NOT TEST" notice, so the list is not empty in that
    // case.
    EXPECT_EQ(c.stations == 0 ? 1u : (size_t)c.stations, results_of(rec).size());
  }
  // Names fill their slots: each is cut at the slot.
  Image im = vm09(PHASE_MAGIC_VM09, 2, 0);
  // Covers the first two name slots, bytes 56 to 75, without a zero between them. Each name must
  // come out as 10 letters and not as 20.
  im.fill(56, 20, 'N');
  phase_record rec;
  ASSERT_EQ(0, phase_decode(im.bytes.data(), im.bytes.size(), &rec));
  EXPECT_STREQ("NNNNNNNNNN", rec.names[0]);
  EXPECT_STREQ("NNNNNNNNNN", rec.names[1]);
}

TEST(PhaseRecord, ReadFromThePartition) {
  hosttest::FixtureRoot root;
  hosttest::LogCapture logs;
  phase_record rec;
  EXPECT_EQ(-1, checkPhaseValue(&rec)) << "no partition";
  EXPECT_TRUE(logs.contains("fail to open miscdata!"));
  // The partition is larger than the record; the 100 bytes after it must not make the record
  // invalid.
  root.write(MISCDATA_PATH, vm15(3, 0, 0).str() + std::string(100, '\0'));
  EXPECT_EQ(0, checkPhaseValue(&rec));
  EXPECT_EQ(3, rec.stations);
  EXPECT_TRUE(logs.contains("mmitest phase_check=Valid"));
  root.write(MISCDATA_PATH, vm15(3, 0, 0).str().substr(0, 300));
  EXPECT_EQ(-1, checkPhaseValue(&rec)) << "a record cut short";
  EXPECT_TRUE(logs.contains("mmitest phase_check=Invalid"));
}

TEST(Uid, FromTheNodesText) {
  struct Case {
    const char* text;
    // The value starts two characters after the colon, whatever the one between is, which is why
    // "uid:=X9" gives X9. It ends at the first newline of the text, and its first character must
    // be a letter or digit.
    const char* uid;
  } cases[] = {
      {"uid: 0123ABCD\n", "0123ABCD"}, {"uid:=X9\nrest", "X9"},
      {"uid: 0123", "Invalid"},   // no newline
      {"no colon\n", "Invalid"},  // no colon
      {"uid:\n", "Invalid"},      // the start lies past the newline
      {"uid: \n", "Invalid"},     // empty
      {"uid: -12\n", "Invalid"},  // not a letter or digit
      {"a\nuid: 77", "Invalid"},  // the newline comes before the colon
  };
  for (const Case& c : cases) {
    char uid[64];
    uid_from_text(c.text, uid, sizeof(uid));
    EXPECT_STREQ(c.uid, uid) << c.text;
  }
}

// UID_PATH_1 comes before UID_PATH_2. The second is read while the first is missing and is passed
// over once the first exists.
TEST(Uid, FromTheFirstNodeThatOpens) {
  hosttest::FixtureRoot root;
  char uid[64];
  getUid(uid, sizeof(uid));
  EXPECT_STREQ("Invalid", uid);
  root.write(UID_PATH_2, "uid: SECOND\n");
  getUid(uid, sizeof(uid));
  EXPECT_STREQ("SECOND", uid);
  root.write(UID_PATH_1, "uid: FIRST\n");
  getUid(uid, sizeof(uid));
  EXPECT_STREQ("FIRST", uid);
  // Only 50 bytes are read: a newline beyond them is not seen.
  root.write(UID_PATH_1, "uid: " + std::string(60, 'A') + "\n");
  // The 50 bytes read hold "uid: " and 45 letters. The result is "Invalid" and not the second
  // node's UID: a node that opens is final, even if its text is no good.
  getUid(uid, sizeof(uid));
  EXPECT_STREQ("Invalid", uid);
}

// ---- MAC addresses ----

std::string mac_text(const uint8_t mac[6]) {
  // Six pairs of digits and five colons make 17 characters, plus the terminator.
  char s[18];
  snprintf(s, sizeof(s), "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4],
           mac[5]);
  return s;
}

mode_t mode_of(const hosttest::FixtureRoot& root, const std::string& path) {
  struct stat st;
  // Uses lstat, so a symbolic link would be judged by itself and not by its target. A missing file
  // gives 0, which matches none of the expected modes.
  return lstat(root.path(path).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

const std::string kPrefix = [] {
  char s[9];
  // Three pairs and two colons make 8 characters, which is why tests compare the first 8
  // characters of an address with this text.
  snprintf(s, sizeof(s), "%02x:%02x:%02x", mac_prefix[0], mac_prefix[1], mac_prefix[2]);
  return std::string(s);
}();

// Bluetooth trusts its working file first and turns to the factory file when that is missing, zero
// or malformed. WiFi goes the other way: a valid factory address wins and replaces the working
// one. With neither, an address is made up and stored.
TEST(MacFiles, PrecedenceAsFileTrees) {
  const char* kRandom = "random";
  struct Case {
    const char* what;
    bool bluetooth;
    const char* working;  // nullptr: no file
    const char* factory;
    const char* mac;  // the result, or kRandom
    // The exact text of the file afterwards, not just its address. A factory file is copied by its
    // first line: "\nsecond" is dropped while a trailing tab is kept. A working file that was used
    // stays as it was, blank and newline included.
    const char* working_after;
  } cases[] = {
      {"bt: working wins", true, "aa:bb:cc:dd:ee:01", "11:22:33:44:55:66", "aa:bb:cc:dd:ee:01",
       "aa:bb:cc:dd:ee:01"},
      {"bt: factory copied", true, nullptr, "11:22:33:44:55:66\nsecond", "11:22:33:44:55:66",
       "11:22:33:44:55:66"},
      {"bt: zero working is absent", true, "00:00:00:00:00:00", "11:22:33:44:55:66",
       "11:22:33:44:55:66", "11:22:33:44:55:66"},
      {"bt: malformed working is zero", true, "aa:bb:cc", "11:22:33:44:55:66", "11:22:33:44:55:66",
       "11:22:33:44:55:66"},
      {"bt: working with a trailing blank", true, "aa:bb:cc:dd:ee:01 \n", "11:22:33:44:55:66",
       "aa:bb:cc:dd:ee:01", "aa:bb:cc:dd:ee:01 \n"},
      {"bt: nothing valid", true, "00:00:00:00:00:00", "00:00:00:00:00:00", kRandom, kRandom},
      {"bt: no files", true, nullptr, nullptr, kRandom, kRandom},
      {"wifi: factory wins and is copied", false, "aa:bb:cc:dd:ee:02", "12:22:33:44:55:66",
       "12:22:33:44:55:66", "12:22:33:44:55:66"},
      {"wifi: factory with a trailing tab", false, "aa:bb:cc:dd:ee:02", "12:22:33:44:55:66\t",
       "12:22:33:44:55:66", "12:22:33:44:55:66\t"},
      {"wifi: zero factory", false, "aa:bb:cc:dd:ee:02", "00:00:00:00:00:00", "aa:bb:cc:dd:ee:02",
       "aa:bb:cc:dd:ee:02"},
      {"wifi: no files", false, nullptr, nullptr, kRandom, kRandom},
  };
  for (const Case& c : cases) {
    hosttest::FixtureRoot root;
    const char* working = c.bluetooth ? BT_MAC_WORKING : WIFI_MAC_WORKING;
    const char* factory = c.bluetooth ? BT_MAC_FACTORY : WIFI_MAC_FACTORY;
    if (c.working) root.write(working, c.working);
    if (c.factory) root.write(factory, c.factory);
    // Filled with nines, so a generator that leaves the array alone shows up as 09:09:09:09:09:09.
    uint8_t mac[6] = {9, 9, 9, 9, 9, 9};
    if (c.bluetooth) {
      generate_bt_mac(mac);
    } else {
      generate_wifi_mac(mac);
    }
    std::string got = mac_text(mac);
    std::string after = root.read(working);
    // Compares pointers, not texts. It works because the table's entries hold kRandom itself; a
    // row must use that name and not spell out the string.
    if (c.mac == kRandom) {
      EXPECT_EQ(kPrefix, got.substr(0, 8)) << c.what;
      // The made-up address must be the one stored, so that the next call finds it in the working
      // file and returns it again.
      EXPECT_EQ(got, after) << c.what;
    } else {
      EXPECT_EQ(c.mac, got) << c.what;
      EXPECT_EQ(c.working_after, after) << c.what;
    }
  }
}

TEST(MacFiles, CreatedWithNarrowModesAndNeverThroughALink) {
  hosttest::FixtureRoot root;
  uint8_t mac[6];
  generate_bt_mac(mac);
  generate_wifi_mac(mac);
  EXPECT_EQ(0644u, mode_of(root, BT_MAC_WORKING));
  EXPECT_EQ(0644u, mode_of(root, WIFI_MAC_WORKING));
  EXPECT_EQ(0755u, mode_of(root, "/data/misc/bluedroid"));
  EXPECT_EQ(0755u, mode_of(root, "/data/misc/wifi"));

  // A link planted in place of the working file: its target stays as it is.
  hosttest::FixtureRoot planted;
  planted.write("/data/victim", "keep me");
  planted.mkdirs("/data/misc/wifi");
  ASSERT_EQ(0,
            symlink(planted.path("/data/victim").c_str(), planted.path(WIFI_MAC_WORKING).c_str()));
  generate_wifi_mac(mac);
  EXPECT_EQ("keep me", planted.read("/data/victim"));
  // The first call above had to store a made-up address, and this one has to copy the factory
  // file. Both ways of writing meet the link and must leave its target alone.
  planted.write(WIFI_MAC_FACTORY, "12:22:33:44:55:66");
  generate_wifi_mac(mac);
  EXPECT_EQ("keep me", planted.read("/data/victim"));
}

TEST(MacFiles, TextsOfAddresses) {
  struct Case {
    const char* text;
    // Digits may be in either case, and blanks after the address or a second line are accepted.
    // The rows with signs, a blank inside or single digits matter because the usual C hex
    // conversions would take them.
    const char* mac;  // nullptr: malformed
  } cases[] = {
      {"aa:bb:cc:dd:ee:01", "aa:bb:cc:dd:ee:01"},
      {"AA:BB:CC:DD:EE:0F\n", "aa:bb:cc:dd:ee:0f"},
      {"aa:bb:cc:dd:ee:01 \n", "aa:bb:cc:dd:ee:01"},
      {"aa:bb:cc:dd:ee:01\t\r\n", "aa:bb:cc:dd:ee:01"},
      {"aa:bb:cc:dd:ee:01\r\nsecond line", "aa:bb:cc:dd:ee:01"},
      {"1:2:3:4:5:6", nullptr},
      {"-1:-2:-3:-4:-5:-6", nullptr},
      {"+a: b:cc:dd:ee:01", nullptr},
      {"aa:bb:cc:dd:ee:012", nullptr},
      {"aa:bb:cc:dd:ee", nullptr},
      {"aa-bb-cc-dd-ee-01", nullptr},
      {"aa:bb:cc:dd:ee:0g", nullptr},
      {" aa:bb:cc:dd:ee:01", nullptr},
      {"aa:bb:cc:dd:ee:01 x", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    uint8_t mac[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(c.mac != nullptr ? 0 : -1, mac_from_text(c.text, mac)) << c.text;
    // A rejected text must leave the array as it was, hence the nines.
    EXPECT_EQ(c.mac != nullptr ? c.mac : "09:09:09:09:09:09", mac_text(mac)) << c.text;
  }
}

// A missing file gives -1 and leaves the address alone. A file with malformed text counts as read
// and gives 0 with a zero address, which the generators then treat like no address.
TEST(MacFiles, ReadLeavesTheAddressAloneWhenMissing) {
  hosttest::FixtureRoot root;
  uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(-1, read_mac_from_file(WIFI_MAC_WORKING, mac));
  EXPECT_EQ("01:02:03:04:05:06", mac_text(mac));
  root.write(WIFI_MAC_WORKING, "zz:02:03:04:05:06");
  EXPECT_EQ(0, read_mac_from_file(WIFI_MAC_WORKING, mac));
  EXPECT_EQ("00:00:00:00:00:00", mac_text(mac));
}

// ---- the screens ----

class InfoScreens : public ::testing::Test {
 protected:
  hosttest::FixtureRoot root;
  OperatorScript op;
  MemoryScreen screen;
  ScreenText texts;
  hosttest::LogCapture logs;
};

TEST_F(InfoScreens, PhoneInfoWithAValidRecord) {
  root.write(MISCDATA_PATH, vm15(3, 0b100, 0b010).str());
  root.write(UID_PATH_1, "uid: 5A5A01\n");
  // The first byte is odd, which marks a group address, so the screen calls it invalid. It is
  // still copied to the working file, as checked below: the copy does not depend on that verdict.
  root.write(WIFI_MAC_FACTORY, "01:22:33:44:55:66");
  op.press(KEY_VOLUMEDOWN);  // other keys keep the screen
  op.press(KEY_POWER);
  EXPECT_EQ(0, test_phone_info_show());
  EXPECT_TRUE(texts.has("SN15A", kGreen)) << texts.dump();
  EXPECT_TRUE(texts.has("SN15B", kGreen));
  EXPECT_TRUE(texts.has("Invalid WIFI Mac", kRed));
  EXPECT_TRUE(texts.has("Phasecheck Result:", kWhite));
  EXPECT_TRUE(texts.has("5A5A01", kGreen));
  EXPECT_TRUE(root.exists(BT_MAC_WORKING));
  EXPECT_EQ("01:22:33:44:55:66", root.read(WIFI_MAC_WORKING));
  EXPECT_EQ(0, op.idle_waits());
}

TEST_F(InfoScreens, PhoneInfoWithoutARecord) {
  op.press(KEY_POWER);
  EXPECT_EQ(0, test_phone_info_show());
  EXPECT_TRUE(texts.has("Invalid sn1", kRed)) << texts.dump();
  EXPECT_TRUE(texts.has("Invalid sn2", kRed));
  EXPECT_TRUE(texts.has("NOT TEST", kRed));
  // The UID is drawn in green even when it could not be read, unlike the serial numbers, which
  // turn red.
  EXPECT_TRUE(texts.has("Invalid", kGreen)) << "the UID";
  // Both MAC files made, with the prefix; a prefix with an even first byte
  // gives a valid WiFi address.
  EXPECT_EQ(kPrefix, root.read(BT_MAC_WORKING).substr(0, 8));
  EXPECT_EQ(kPrefix, root.read(WIFI_MAC_WORKING).substr(0, 8));
  EXPECT_TRUE(texts.has(root.read(WIFI_MAC_WORKING), kGreen));
}

TEST_F(InfoScreens, PhoneInfoPages) {
  // 11 fixed items, 23 stations and 2 UID items: 36 rows, a page takes 30.
  root.write(MISCDATA_PATH, vm15(23, 0, 0).str());
  op.press(KEY_VOLUMEUP);    // keeps the page
  op.press(KEY_VOLUMEDOWN);  // 1 keeps the page too
  op.press(KEY_POWER);
  EXPECT_EQ(0, test_phone_info_show());
  // ST22 is item 11 + 22 = 33 counting from 0, and the first page holds items 0 to 29, so it would
  // show only if the page had been turned.
  EXPECT_FALSE(texts.has("ST22 PASS\n")) << "Power on the first page ends the screen";

  // Drops the texts collected by the first run, so the checks below see the second run alone.
  texts.clear();
  op.press(KEY_VIRTUAL_NEXT);
  op.press(KEY_VIRTUAL_NEXT);  // the last page only ends with 2
  op.press(KEY_POWER);
  EXPECT_EQ(0, test_phone_info_show());
  EXPECT_EQ(0, op.idle_waits());
  // ST18 is item 11 + 18 = 29, the last one on the first page; ST19 opens the second.
  EXPECT_TRUE(texts.has("ST18 PASS\n", kGreen)) << texts.dump();
  EXPECT_TRUE(texts.has("UID:")) << texts.dump();
  // The second page starts at row 2 again.
  int uid_row = 0;
  for (const ScreenText::Text& t : texts.all()) {
    if (t.text == "UID:") uid_row = t.row;
  }
  // The second page holds 36 - 30 = 6 items, and "UID:" is the last but one of them, so 4 rows lie
  // above it: 2 + 4 = 6.
  EXPECT_EQ(2 + 36 - 30 - 2, uid_row) << texts.dump();
}

TEST_F(InfoScreens, VersionWaitsForBack) {
  root.write("/default.prop", "ro.product.model=LC-1\nro.build.version.release=7.1\n");
  root.write("/proc/version", "Linux version 4.4.0-test\n");
  // Neither volume key ends this screen; they are queued first so that a handler leaving on any
  // key would return with keys still waiting.
  op.press(KEY_VOLUMEDOWN);
  op.press(KEY_VOLUMEUP);
  op.press(KEY_POWER);
  EXPECT_EQ(0, test_version_show());
  EXPECT_TRUE(texts.has("BB Chip: LC-1", kWhite)) << texts.dump();
  EXPECT_TRUE(texts.has("Android Version:7.1", kWhite));
  EXPECT_TRUE(logs.contains("kernelver: Linux version 4.4.0-test"));
  EXPECT_EQ(0, op.idle_waits());
}

}  // namespace
