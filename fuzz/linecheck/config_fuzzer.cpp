// Gives arbitrary bytes to parse_config() as PCBA.conf on a fixture root,
// then checks that every table stays within its bounds: the key count, each
// device, key and label text terminated inside its field, and the case
// lookups for every id.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "base/config.h"
#include "platform/host/testing/fixture.h"

namespace {

void require_terminated(const char* field, size_t size) {
  if (memchr(field, '\0', size) == nullptr) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static hosttest::FixtureRoot* root = new hosttest::FixtureRoot;
  root->write(PCBA_CONFIG_PATH, std::string(reinterpret_cast<const char*>(data), size));
  config_reset();
  const int ret = parse_config();
  if (ret != 0 && ret != -1) abort();

  if (key_cnt < 0 || key_cnt > KEY_TABLE_MAX) abort();
  for (int i = 0; i < key_cnt; i++) {
    require_terminated(key_info[i].name, sizeof(key_info[i].name));
    require_terminated(key_info[i].label, sizeof(key_info[i].label));
    if (key_info[i].state != 0) abort();
  }
  const char* devices[] = {g_case_config.acc_dev_name, g_case_config.hde_dev_name,
                           g_case_config.hdk_dev_name, g_case_config.lux_dev_name,
                           g_case_config.pxy_dev_name, g_case_config.ts_dev_name};
  for (const char* name : devices) require_terminated(name, DEV_NAME_LEN);
  for (unsigned id = 0; id < CASE_COUNT + 8; id++) {
    const uint8_t flag = case_flag(static_cast<case_id>(id));
    if (id >= CASE_COUNT && flag != 0) abort();
    if (id < CASE_COUNT && flag != g_case_config.cases[id].flag) abort();
    if ((case_supported(static_cast<case_id>(id)) != 0) != (flag != 0)) abort();
  }
  config_has_menu_key();
  return 0;
}
