// Case ids: the number that names a case in the configuration, in the case
// tables and at the record of the result files. Ids not listed have no case
// (the result files still hold records 0 to 63). The type holds every id of
// 0 to 255 (a case table row names its case in its low byte), so a function
// that takes a case_id can still refuse one beyond the records.
#pragma once

enum case_id : unsigned {
  CASE_LCD = 0,
  CASE_TP = 1,
  CASE_MULTI_TP = 2,
  CASE_KEY = 3,
  CASE_VIBRATOR = 4,   // the single-test menu's "Vibrator & Backlight"
  CASE_BACKLIGHT = 5,  // the auto test's "Vibrator & Backlight"
  CASE_FRONT_CAMERA = 6,
  CASE_BACK_CAMERA = 7,
  CASE_FLASH = 8,  // reported only
  CASE_MAIN_LOOPBACK = 9,
  CASE_ASSIS_LOOPBACK = 10,
  CASE_RECEIVER = 12,
  CASE_HEADSET = 13,
  CASE_SDCARD = 14,
  CASE_SIM_CARD = 15,
  CASE_CHARGE = 16,
  CASE_FM = 18,
  CASE_MTV = 20,
  CASE_BLUETOOTH = 21,
  CASE_WIFI = 22,
  CASE_GPS = 23,
  CASE_RTC = 24,
  CASE_OTG = 25,  // also recorded in the board file in every mode
  CASE_TEL = 26,  // also recorded in the board file in every mode
  CASE_ACCELEROMETER = 31,
  CASE_MAGNETIC = 32,
  CASE_GYROSCOPE = 34,
  CASE_LIGHT_PROXIMITY = 35,
  CASE_PRESSURE = 36,
  CASE_FINGERSOR = 41,
  CASE_LED = 44,
  CASE_EMMC = 45,
  CASE_SOUNDTRIGGER = 46,
  CASE_FRONT_AUX_CAMERA = 49,
  CASE_BACK_AUX_CAMERA = 50,
  CASE_ACCELER_CALI = 51,
  CASE_GYROSCOPE_CALI = 52,
  CASE_MAGNETIC_CALI = 53,
  CASE_PROXIMITY_CALI = 54,  // the manual and the auto calibration share it
};
