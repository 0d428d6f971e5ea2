// The always-listening voice trigger chip's driver (/dev/rt5512). Writing
// "0" or "1" stops or starts the recognition, writing a firmware image loads
// it, a read of one byte blocks until the chip reports (1: a recognition),
// and the request below stops a recognition (argument 0), which answers a
// pending read.
#pragma once

#define SOUNDTRIGGER_DEVICE "/dev/rt5512"
#define SOUNDTRIGGER_IOCTL_STOP 2UL
#define SOUNDTRIGGER_RECOGNITION 1  // the byte of a recognition
