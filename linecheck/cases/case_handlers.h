// Every case handler that the case tables list. A handler runs its test
// screen, stores its verdict with set_case_result() and returns the result of
// its final key wait (UI_RESULT_*), or its verdict where its case says so.
// Pre-test handlers only check the hardware, store the verdict and draw
// nothing; they return RESULT_PASS for pass, anything else for fail.
#pragma once

// Panel: LCD, keys, vibrator and backlight, LEDs.
int test_lcd(void);
int test_key_start(void);
int test_vb_bl_start(void);
int test_led_start(void);
void* led_thread(void* arg);  // worker of the LED test

// Touch screen.
int test_tp(void);
int test_multi_tp(void);

// Cameras.
int test_fcamera_start(void);
int test_bcamera_start(void);
int test_facamera_start(void);
int test_acamera_start(void);

// Audio.
int test_main_loopback_start(void);
int test_assis_loopback_start(void);
int test_receiver_start(void);
int test_headset_start(void);
int test_fm_start(void);
int test_soundtrigger_start(void);

// Storage, power, clock and USB.
int test_sdcard_start(void);
int test_emmc_start(void);
int test_charge_start(void);
int test_rtc_start(void);
int test_otg_start(void);

// Modem.
int test_sim_card(void);
int test_tel_start(void);

// Radios.
int test_bt_start(void);
int test_wifi_start(void);
int test_gps_start(void);

// Sensors and their calibration.
int test_asensor_start(void);
int test_msensor_start(void);
int test_gsensor_start(void);
int test_lsensor_start(void);
int test_psensor_start(void);
int test_fingersor_start(void);
int cali_asensor_start(void);
int cali_gsensor_start(void);
int cali_msensor_start(void);
int cali_manual_prosensor_start(void);
int cali_auto_prosensor_start(void);

// Pre-tests of the auto tests' summary.
int sdcard_pretest(void);
int test_sim_pretest(void);
int wifi_pretest(void);
int bt_pretest(void);
int gps_pretest(void);

// Phone information.
int test_cali_info(void);
int test_version_show(void);
int test_phone_info_show(void);
