// The fixed case tables.
#include "shell/case_tables.h"

#include "cases/case_handlers.h"
#include "shell/config.h"

const case_row auto_test_table[AUTO_TEST_ROWS] = {
    {0, "> Test Lcd", test_lcd},
    {1, "> Test TP", test_tp},
    {2, "> Test Multi TP", test_multi_tp},
    {5, "> Test Vibrator & Backlight", test_vb_bl_start},
    {44, "> Test LED", test_led_start},
    {3, "> Test Key", test_key_start},
    {6, "> Test Front Camera", test_fcamera_start},
    {49, "> Test Front Aux Camera", test_facamera_start},
    {7, "> Test Back Camera", test_bcamera_start},
    {50, "> Test Back Aux Camera", test_acamera_start},
    {9, "> Test Main Loopback", test_main_loopback_start},
    {10, "> Test Assis Loopback", test_assis_loopback_start},
    {12, "> Test Receiver", test_receiver_start},
    {16, "> Test Charge", test_charge_start},
    {20, "> test mtv", test_mtv_start},
    {14, "> Test Sdcard", test_sdcard_start},
    {15, "> Test SIM Card", test_sim_card},
    {13, "> Test Headset", test_headset_start},
    {18, "> Test FM", test_fm_start},
    {52, "> Gyroscope Cali", cali_gsensor_start},
    {51, "> Acceler Cali", cali_asensor_start},
    {54, "> Proximity Auto Cali", cali_auto_prosensor_start},
    {35, "> Test Light&Proximity", test_lsensor_start},
    {34, "> Test Gyroscope", test_gsensor_start},
    {31, "> Test Accelerometer", test_asensor_start},
    {32, "> Test Magnetic", test_msensor_start},
    {41, "> Test Fingersor", test_fingersor_start},
    {36, "> Test Pressure", test_psensor_start},
    {21, "> Test Bluetooth", test_bt_start},
    {22, "> Test WiFi", test_wifi_start},
    {23, "> Test GPS", test_gps_start},
    {26, "> Test Tel", test_tel_start},
    {25, "> Test OTG", test_otg_start},
};

const case_row single_test_table[SINGLE_TEST_ROWS] = {
    {0, "> Test Lcd", test_lcd},
    {1, "> Test TP", test_tp},
    {2, "> Test Multi TP", test_multi_tp},
    {4, "> Test Vibrator & Backlight", test_vb_bl_start},
    {44, "> Test LED", test_led_start},
    {3, "> Test Key", test_key_start},
    {6, "> Test Front Camera", test_fcamera_start},
    {49, "> Test Front Aux Camera", test_facamera_start},
    {7, "> Test Back Camera", test_bcamera_start},
    {50, "> Test Back Aux Camera", test_acamera_start},
    {9, "> Test Main Loopback", test_main_loopback_start},
    {10, "> Test Assis Loopback", test_assis_loopback_start},
    {12, "> Test Receiver", test_receiver_start},
    {16, "> Test Charge", test_charge_start},
    {20, "> test mtv", test_mtv_start},
    {14, "> Test Sdcard", test_sdcard_start},
    {45, "> Test EMMC", test_emmc_start},
    {15, "> Test SIM Card", test_sim_card},
    {24, "> Test RTC", test_rtc_start},
    {13, "> Test Headset", test_headset_start},
    {18, "> Test FM", test_fm_start},
    {35, "> Test Light&Proximity", test_lsensor_start},
    {34, "> Test Gyroscope", test_gsensor_start},
    {31, "> Test Accelerometer", test_asensor_start},
    {32, "> Test Magnetic", test_msensor_start},
    {36, "> Test Pressure", test_psensor_start},
    {41, "> Test Fingersor", test_fingersor_start},
    {21, "> Test Bluetooth", test_bt_start},
    {22, "> Test WiFi", test_wifi_start},
    {23, "> Test GPS", test_gps_start},
    {26, "> Test Tel", test_tel_start},
    {25, "> Test OTG", test_otg_start},
    {46, "> Test Soundtrigger", test_soundtrigger_start},
};

const case_row proposed_table[PROPOSED_ROWS] = {
    {26, "> Test Tel", test_tel_start},
    {25, "> Test OTG", test_otg_start},
    {51, "> Acceler Cali", cali_asensor_start},
    {52, "> Gyroscope Cali", cali_gsensor_start},
    {53, "> Magnetic Cali", cali_msensor_start},
    {54, "> Proximity Manual Cali", cali_manual_prosensor_start},
    {54, "> Proximity Auto Cali", cali_auto_prosensor_start},
};

const case_row phone_info_table[PHONE_INFO_ROWS] = {
    {0, "> Cali Info", test_cali_info},
    {0, "> Version", test_version_show},
    {0, "> Phone Info Test", test_phone_info_show},
};

const case_row pretest_table[PRETEST_ROWS] = {
    {14, "> Test Sdcard", sdcard_pretest},
    {15, "> Test SIM Card", test_sim_pretest},
    {22, "> Test WiFi", wifi_pretest},
    {21, "> Test Bluetooth", bt_pretest},
    {23, "> Test GPS", gps_pretest},
};

unsigned case_row_case(const case_row *row) { return (unsigned)row->id & 0xFFu; }

int collect_supported_rows(const case_row *table, int first, int last, const case_row **out,
                           int max) {
  int n = 0;
  for (int i = first; i <= last && n < max; i++) {
    if (case_supported(case_row_case(&table[i]))) out[n++] = &table[i];
  }
  return n;
}

int test_mtv_start(void) { return 0; }
