// The fixed case tables.
#include "shell/case_tables.h"

#include "cases/case_handlers.h"
#include "base/config.h"

namespace {

// Each case row once; the tables below list them in their own orders. Cases
// 4 and 5 share the vibrator and backlight test; the pre-test rows carry the
// pre-test handlers under the cases' titles.
constexpr case_row kLcd = {0, "> Test Lcd", test_lcd};
constexpr case_row kTp = {1, "> Test TP", test_tp};
constexpr case_row kMultiTp = {2, "> Test Multi TP", test_multi_tp};
constexpr case_row kVibBacklightAuto = {5, "> Test Vibrator & Backlight", test_vb_bl_start};
constexpr case_row kLed = {44, "> Test LED", test_led_start};
constexpr case_row kKey = {3, "> Test Key", test_key_start};
constexpr case_row kFrontCamera = {6, "> Test Front Camera", test_fcamera_start};
constexpr case_row kFrontAuxCamera = {49, "> Test Front Aux Camera", test_facamera_start};
constexpr case_row kBackCamera = {7, "> Test Back Camera", test_bcamera_start};
constexpr case_row kBackAuxCamera = {50, "> Test Back Aux Camera", test_acamera_start};
constexpr case_row kMainLoopback = {9, "> Test Main Loopback", test_main_loopback_start};
constexpr case_row kAssisLoopback = {10, "> Test Assis Loopback", test_assis_loopback_start};
constexpr case_row kReceiver = {12, "> Test Receiver", test_receiver_start};
constexpr case_row kCharge = {16, "> Test Charge", test_charge_start};
constexpr case_row kMtv = {20, "> test mtv", test_mtv_start};
constexpr case_row kSdcard = {14, "> Test Sdcard", test_sdcard_start};
constexpr case_row kSimCard = {15, "> Test SIM Card", test_sim_card};
constexpr case_row kHeadset = {13, "> Test Headset", test_headset_start};
constexpr case_row kFm = {18, "> Test FM", test_fm_start};
constexpr case_row kGyroscopeCali = {52, "> Gyroscope Cali", cali_gsensor_start};
constexpr case_row kAccelerCali = {51, "> Acceler Cali", cali_asensor_start};
constexpr case_row kProximityAutoCali = {54, "> Proximity Auto Cali", cali_auto_prosensor_start};
constexpr case_row kLightProximity = {35, "> Test Light&Proximity", test_lsensor_start};
constexpr case_row kGyroscope = {34, "> Test Gyroscope", test_gsensor_start};
constexpr case_row kAccelerometer = {31, "> Test Accelerometer", test_asensor_start};
constexpr case_row kMagnetic = {32, "> Test Magnetic", test_msensor_start};
constexpr case_row kFingersor = {41, "> Test Fingersor", test_fingersor_start};
constexpr case_row kPressure = {36, "> Test Pressure", test_psensor_start};
constexpr case_row kBluetooth = {21, "> Test Bluetooth", test_bt_start};
constexpr case_row kWifi = {22, "> Test WiFi", test_wifi_start};
constexpr case_row kGps = {23, "> Test GPS", test_gps_start};
constexpr case_row kTel = {26, "> Test Tel", test_tel_start};
constexpr case_row kOtg = {25, "> Test OTG", test_otg_start};
constexpr case_row kVibBacklight = {4, "> Test Vibrator & Backlight", test_vb_bl_start};
constexpr case_row kEmmc = {45, "> Test EMMC", test_emmc_start};
constexpr case_row kRtc = {24, "> Test RTC", test_rtc_start};
constexpr case_row kSoundtrigger = {46, "> Test Soundtrigger", test_soundtrigger_start};
constexpr case_row kMagneticCali = {53, "> Magnetic Cali", cali_msensor_start};
constexpr case_row kProximityManualCali = {54, "> Proximity Manual Cali",
                                           cali_manual_prosensor_start};
constexpr case_row kSdcardPre = {14, "> Test Sdcard", sdcard_pretest};
constexpr case_row kSimCardPre = {15, "> Test SIM Card", test_sim_pretest};
constexpr case_row kWifiPre = {22, "> Test WiFi", wifi_pretest};
constexpr case_row kBluetoothPre = {21, "> Test Bluetooth", bt_pretest};
constexpr case_row kGpsPre = {23, "> Test GPS", gps_pretest};

}  // namespace

const case_row auto_test_table[AUTO_TEST_ROWS] = {
    kLcd,
    kTp,
    kMultiTp,
    kVibBacklightAuto,
    kLed,
    kKey,
    kFrontCamera,
    kFrontAuxCamera,
    kBackCamera,
    kBackAuxCamera,
    kMainLoopback,
    kAssisLoopback,
    kReceiver,
    kCharge,
    kMtv,
    kSdcard,
    kSimCard,
    kHeadset,
    kFm,
    kGyroscopeCali,
    kAccelerCali,
    kProximityAutoCali,
    kLightProximity,
    kGyroscope,
    kAccelerometer,
    kMagnetic,
    kFingersor,
    kPressure,
    kBluetooth,
    kWifi,
    kGps,
    kTel,
    kOtg,
};

const case_row single_test_table[SINGLE_TEST_ROWS] = {
    kLcd,          kTp,
    kMultiTp,      kVibBacklight,
    kLed,          kKey,
    kFrontCamera,  kFrontAuxCamera,
    kBackCamera,   kBackAuxCamera,
    kMainLoopback, kAssisLoopback,
    kReceiver,     kCharge,
    kMtv,          kSdcard,
    kEmmc,         kSimCard,
    kRtc,          kHeadset,
    kFm,           kLightProximity,
    kGyroscope,    kAccelerometer,
    kMagnetic,     kPressure,
    kFingersor,    kBluetooth,
    kWifi,         kGps,
    kTel,          kOtg,
    kSoundtrigger,
};

const case_row proposed_table[PROPOSED_ROWS] = {
    kTel,
    kOtg,
    kAccelerCali,
    kGyroscopeCali,
    kMagneticCali,
    kProximityManualCali,
    kProximityAutoCali,
};

const case_row phone_info_table[PHONE_INFO_ROWS] = {
    {0, "> Cali Info", test_cali_info},
    {0, "> Version", test_version_show},
    {0, "> Phone Info Test", test_phone_info_show},
};

const case_row pretest_table[PRETEST_ROWS] = {
    kSdcardPre, kSimCardPre, kWifiPre, kBluetoothPre, kGpsPre,
};

unsigned case_row_case(const case_row* row) { return (unsigned)row->id & 0xFFu; }

int collect_supported_rows(const case_row* table, int first, int last, const case_row** out,
                           int max) {
  int n = 0;
  for (int i = first; i <= last && n < max; i++) {
    if (case_supported(case_row_case(&table[i]))) out[n++] = &table[i];
  }
  return n;
}

int test_mtv_start(void) { return 0; }
