// Charger and battery nodes and readers of the charge test.
// A node reads as a number only when its whole text is one; unreadable
// nodes and other texts read as 0.
#pragma once

#include <stddef.h>

#define CHARGE_BATTERY_VOLTAGE "/sys/class/power_supply/battery/real_time_voltage"
#define CHARGE_CHARGER_VOLTAGE "/sys/class/power_supply/battery/charger_voltage"
#define CHARGE_CURRENT "/sys/class/power_supply/battery/real_time_current"
#define CHARGE_USB_ONLINE "/sys/class/power_supply/usb/online"
#define CHARGE_AC_ONLINE "/sys/class/power_supply/ac/online"
#define CHARGE_HEALTH "/sys/class/power_supply/battery/health"
#define CHARGE_FGU_CURRENT "/sys/class/power_supply/vlmrfgu/fgu_current"
#define CHARGE_STOP "/sys/class/power_supply/battery/stop_charge"

// Battery and charger voltage in volts.
float charge_get_batvol(void);
float charge_get_chrvol(void);
// The current node's text (at most 32 bytes), terminated; empty when
// unreadable.
void charge_get_chrcur(char* buf, size_t size);
// 1 when a USB or AC charger is in.
int charge_get_usbin(void);
int charge_get_acin(void);
// The battery's charging current in mA.
int battery_current(void);
// Sorts `count` readings and returns the integer mean of the 30 middle ones
// (the 11th to the 40th of 50); *sum gets their sum.
int charge_middle_mean(int* readings, int count, long long* sum);
// Charging on ("0") and off ("1") through the stop-charge node.
void enable_charge(void);
void disable_charge(void);
// The charge test's worker.
void* charge_thread(void* arg);
