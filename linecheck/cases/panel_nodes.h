// Sysfs nodes of the panel tests: LCD and key backlights, the vibrator and
// the three LEDs. Numbers are written and read as decimal text.
#pragma once

#define LCD_BACKLIGHT_MAX "/sys/class/backlight/vlmr_backlight/max_brightness"
#define LCD_BACKLIGHT "/sys/class/backlight/vlmr_backlight/brightness"
#define KEY_BACKLIGHT_MAX "/sys/class/leds/keyboard-backlight/max_brightness"
#define KEY_BACKLIGHT "/sys/class/leds/keyboard-backlight/brightness"
#define VIBRATOR_ENABLE "/sys/class/timed_output/vibrator/enable"
#define LED_RED "/sys/class/leds/red/brightness"
#define LED_GREEN "/sys/class/leds/green/brightness"
#define LED_BLUE "/sys/class/leds/blue/brightness"

// Maximum brightness: -1 when the node cannot be opened, 0 when it cannot be
// read.
int max_lcd_backlight(void);
int max_key_backlight(void);

// Brightness setters; nothing is written when the node cannot be opened.
void en_lcd_backlight(int value);
void en_key_backlight(int value);
void LedSetValue(const char* path, int value);

// Vibrates for `ms` milliseconds. Returns 0, or -1 when the node cannot be
// opened.
int enable_vibrator(int ms);
