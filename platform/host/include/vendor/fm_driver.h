// The board's FM radio driver (/dev/fm): each request takes one 8-byte
// parameter record, read and written in place. Multi-byte fields are
// little-endian. Frequencies are in units of 100 kHz (875 = 87.5 MHz).
#pragma once

#define FM_DEVICE "/dev/fm"
#define FM_RECORD_BYTES 8

// Requests and their records (fields by byte offset):
//   power up    u8@0 0, u8@1 1, u16@2 1, u16@4 frequency
//   power down  s32@0 type (0)
//   tune        as power up, with the frequency to tune to
//   seek        bytes 0-5 the seek's settings, u16@6 the start; answers the
//               found frequency in u16@6
//   get rssi    answers the signal strength in s32@0
#define FM_IOCTL_POWER_UP 0xC004F500UL
#define FM_IOCTL_POWER_DOWN 0xC004F501UL
#define FM_IOCTL_TUNE 0xC004F502UL
#define FM_IOCTL_SEEK 0xC004F503UL
#define FM_IOCTL_GET_RSSI 0xC004F507UL
