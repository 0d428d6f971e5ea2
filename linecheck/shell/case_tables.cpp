// The fixed case tables.
#include "shell/case_tables.h"

#include "base/case_ids.h"
#include "base/config.h"
#include "cases/case_handlers.h"

namespace {

// Each case row once; the tables below list them in their own orders. The
// vibrator and the backlight case share one test; the pre-test rows carry the
// pre-test handlers under the cases' titles.
constexpr case_row kLcd = {CASE_LCD, "> Test Lcd", test_lcd};
constexpr case_row kTp = {CASE_TP, "> Test TP", test_tp};
constexpr case_row kMultiTp = {CASE_MULTI_TP, "> Test Multi TP", test_multi_tp};
constexpr case_row kVibBacklightAuto = {CASE_BACKLIGHT, "> Test Vibrator & Backlight",
                                        test_vb_bl_start};
constexpr case_row kLed = {CASE_LED, "> Test LED", test_led_start};
constexpr case_row kKey = {CASE_KEY, "> Test Key", test_key_start};
constexpr case_row kFrontCamera = {CASE_FRONT_CAMERA, "> Test Front Camera", test_fcamera_start};
constexpr case_row kFrontAuxCamera = {CASE_FRONT_AUX_CAMERA, "> Test Front Aux Camera",
                                      test_facamera_start};
constexpr case_row kBackCamera = {CASE_BACK_CAMERA, "> Test Back Camera", test_bcamera_start};
constexpr case_row kBackAuxCamera = {CASE_BACK_AUX_CAMERA, "> Test Back Aux Camera",
                                     test_acamera_start};
constexpr case_row kMainLoopback = {CASE_MAIN_LOOPBACK, "> Test Main Loopback",
                                    test_main_loopback_start};
constexpr case_row kAssisLoopback = {CASE_ASSIS_LOOPBACK, "> Test Assis Loopback",
                                     test_assis_loopback_start};
constexpr case_row kReceiver = {CASE_RECEIVER, "> Test Receiver", test_receiver_start};
constexpr case_row kCharge = {CASE_CHARGE, "> Test Charge", test_charge_start};
constexpr case_row kMtv = {CASE_MTV, "> test mtv", test_mtv_start};
constexpr case_row kSdcard = {CASE_SDCARD, "> Test Sdcard", test_sdcard_start};
constexpr case_row kSimCard = {CASE_SIM_CARD, "> Test SIM Card", test_sim_card};
constexpr case_row kHeadset = {CASE_HEADSET, "> Test Headset", test_headset_start};
constexpr case_row kFm = {CASE_FM, "> Test FM", test_fm_start};
constexpr case_row kGyroscopeCali = {CASE_GYROSCOPE_CALI, "> Gyroscope Cali", cali_gsensor_start};
constexpr case_row kAccelerCali = {CASE_ACCELER_CALI, "> Acceler Cali", cali_asensor_start};
constexpr case_row kProximityAutoCali = {CASE_PROXIMITY_CALI, "> Proximity Auto Cali",
                                         cali_auto_prosensor_start};
constexpr case_row kLightProximity = {CASE_LIGHT_PROXIMITY, "> Test Light&Proximity",
                                      test_lsensor_start};
constexpr case_row kGyroscope = {CASE_GYROSCOPE, "> Test Gyroscope", test_gsensor_start};
constexpr case_row kAccelerometer = {CASE_ACCELEROMETER, "> Test Accelerometer",
                                     test_asensor_start};
constexpr case_row kMagnetic = {CASE_MAGNETIC, "> Test Magnetic", test_msensor_start};
constexpr case_row kFingersor = {CASE_FINGERSOR, "> Test Fingersor", test_fingersor_start};
constexpr case_row kPressure = {CASE_PRESSURE, "> Test Pressure", test_psensor_start};
constexpr case_row kBluetooth = {CASE_BLUETOOTH, "> Test Bluetooth", test_bt_start};
constexpr case_row kWifi = {CASE_WIFI, "> Test WiFi", test_wifi_start};
constexpr case_row kGps = {CASE_GPS, "> Test GPS", test_gps_start};
constexpr case_row kTel = {CASE_TEL, "> Test Tel", test_tel_start};
constexpr case_row kOtg = {CASE_OTG, "> Test OTG", test_otg_start};
constexpr case_row kVibBacklight = {CASE_VIBRATOR, "> Test Vibrator & Backlight", test_vb_bl_start};
constexpr case_row kEmmc = {CASE_EMMC, "> Test EMMC", test_emmc_start};
constexpr case_row kRtc = {CASE_RTC, "> Test RTC", test_rtc_start};
constexpr case_row kSoundtrigger = {CASE_SOUNDTRIGGER, "> Test Soundtrigger",
                                    test_soundtrigger_start};
constexpr case_row kMagneticCali = {CASE_MAGNETIC_CALI, "> Magnetic Cali", cali_msensor_start};
constexpr case_row kProximityManualCali = {CASE_PROXIMITY_CALI, "> Proximity Manual Cali",
                                           cali_manual_prosensor_start};
constexpr case_row kSdcardPre = {CASE_SDCARD, "> Test Sdcard", sdcard_pretest};
constexpr case_row kSimCardPre = {CASE_SIM_CARD, "> Test SIM Card", test_sim_pretest};
constexpr case_row kWifiPre = {CASE_WIFI, "> Test WiFi", wifi_pretest};
constexpr case_row kBluetoothPre = {CASE_BLUETOOTH, "> Test Bluetooth", bt_pretest};
constexpr case_row kGpsPre = {CASE_GPS, "> Test GPS", gps_pretest};
// Report rows whose titles differ from the tables': the vibrator and the
// backlight are reported on their own but run the one test; the flash runs
// the back camera test.
constexpr case_row kVibratorReport = {CASE_VIBRATOR, "> Test Vibrator", test_vb_bl_start};
constexpr case_row kBacklightReport = {CASE_BACKLIGHT, "> Test Backlight", test_vb_bl_start};
constexpr case_row kFlashReport = {CASE_FLASH, "> Test Flash", test_bcamera_start};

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
    {NO_CASE_ID, "> Cali Info", test_cali_info},
    {NO_CASE_ID, "> Version", test_version_show},
    {NO_CASE_ID, "> Phone Info Test", test_phone_info_show},
};

const case_row pretest_table[PRETEST_ROWS] = {
    kSdcardPre, kSimCardPre, kWifiPre, kBluetoothPre, kGpsPre,
};

const report_row report_table[REPORT_ROWS] = {
    {kLcd, 0},
    {kTp, 0},
    {kMultiTp, 0},
    {kVibratorReport, 0},
    {kBacklightReport, 0},
    {kLed, 0},
    {kKey, 0},
    {kFrontCamera, 0},
    {kFrontAuxCamera, 0},
    {kBackCamera, 0},
    {kBackAuxCamera, 0},
    {kFlashReport, 0},
    {kMainLoopback, 0},
    {kAssisLoopback, 0},
    {kReceiver, 0},
    {kCharge, 0},
    {kMtv, 0},
    {kSdcard, 0},
    {kEmmc, 0},
    {kSimCard, 0},
    {kRtc, 0},
    {kHeadset, 0},
    {kFm, 0},
    {kLightProximity, 0},
    {kGyroscope, 0},
    {kAccelerometer, 0},
    {kMagnetic, 0},
    {kPressure, 0},
    {kBluetooth, 0},
    {kWifi, 0},
    {kGps, 0},
    {kSoundtrigger, 0},
    {kFingersor, 0},
    {kTel, 0},
    {kOtg, 0},
    {kAccelerCali, 0},
    {kGyroscopeCali, 0},
    {kMagneticCali, 0},
    {kProximityManualCali, 0},
    {kProximityAutoCali, 0},
};

case_id case_row_case(const case_row* row) { return (case_id)((unsigned)row->id & 0xFFu); }

int collect_supported_rows(const case_row* table, int first, int last, const case_row** out,
                           int max) {
  int n = 0;
  for (int i = first; i <= last && n < max; i++) {
    if (case_supported(case_row_case(&table[i]))) out[n++] = &table[i];
  }
  return n;
}

int test_mtv_start(void) { return 0; }
