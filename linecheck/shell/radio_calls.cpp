// The radios the auto tests start early and close after their summary.
#include "cases/bt_case.h"
#include "cases/gps_case.h"
#include "cases/wifi_case.h"
#include "shell/auto_test.h"

const radio_calls auto_radio_calls = {gpsOpen, gpsClose, eng_wifi_scan_start, wifiClose,
                                      eng_bt_scan_start};
