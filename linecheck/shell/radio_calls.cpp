// The radios the auto tests start early and close after their summary.
#include "cases/bt_test.h"
#include "cases/gps_test.h"
#include "cases/wifi_test.h"
#include "shell/auto_test.h"

const radio_calls auto_radio_calls = {gpsOpen, gpsClose, eng_wifi_scan_start, wifiClose,
                                      eng_bt_scan_start};
