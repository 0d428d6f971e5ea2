// Gives arbitrary bytes to the phase-check reader as the miscdata partition
// (the 256- and 492-byte layouts, shorter, longer or neither) and builds the
// info screen's texts from the record: the serial numbers and the station
// lines, each terminated inside its field and within the item table.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "cases/phone_info.h"
#include "platform/host/testing/fixture.h"

namespace {

void require_terminated(const char* field, size_t size) {
  if (memchr(field, '\0', size) == nullptr) abort();
}

void check_record(const phase_record& rec, int ret) {
  if ((ret == 0) != (rec.valid != 0)) abort();
  require_terminated(rec.sn1, sizeof(rec.sn1));
  require_terminated(rec.sn2, sizeof(rec.sn2));
  if (rec.stations < 0 || rec.stations > PHASE_MAX_SLOTS) abort();
  for (int i = 0; i < rec.stations; i++) require_terminated(rec.names[i], sizeof(rec.names[i]));

  char sn[PHASE_SN_BYTES + 16];
  getSn1(&rec, sn, sizeof(sn));
  getSn2(&rec, sn, sizeof(sn));
  char tiny[4];
  getSn1(&rec, tiny, sizeof(tiny));

  // The info screen puts its 11 fixed lines before the station lines.
  static info_item items[INFO_MAX_ITEMS];
  const int first = 11;
  const int n = getTestsAndResult(&rec, items, first);
  if (n <= first || n > INFO_MAX_ITEMS) abort();
  for (int i = first; i < n; i++) {
    require_terminated(items[i].text, sizeof(items[i].text));
    if (items[i].style != 0 && items[i].style != 2 && items[i].style != 4) abort();
  }
  for (int s = 0; s < 40; s++) {
    isStationTest(&rec, s);
    isStationPass(&rec, s);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static hosttest::FixtureRoot* root = new hosttest::FixtureRoot;

  phase_record rec;
  check_record(rec, phase_decode(data, size, &rec));

  root->write(MISCDATA_PATH, std::string(reinterpret_cast<const char*>(data), size));
  phase_record read;
  const int ret = checkPhaseValue(&read);
  check_record(read, ret);
  // The partition holds the bytes given; the reader reads just the record.
  phase_record direct;
  if (phase_decode(data, size, &direct) != ret) abort();
  if (ret == 0 && memcmp(&direct, &read, sizeof(read)) != 0) abort();
  return 0;
}
