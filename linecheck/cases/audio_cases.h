// Audio loopback tests (cases 9 and 10, switched by the modem), the receiver
// test (case 12, played by the audio HAL through the control pipe), and the
// modem loop commands the headset test uses too.
#pragma once

#define AUDIO_LOOP_MAX_VOLUME 9
#define RECEIVER_SAMPLE "/system/media/engtest_sample.pcm"

// "AT+VMVLOOP=en,mode,vol,type,format,delay" on the SIM 1 channel, the
// volume capped at 9; the answer is not looked at. Returns 0.
int at_cmd_audio_loop(int enable, int mode, int volume, int type, int format, int delay);
// "AT+VMVLOOP=4,,,,,,out,in": the loop's output and input devices. Returns 0.
int at_cmd_change_outindevice(int out_device, int in_device);

// The receiver test's player: with *(unsigned char*)arg == 1 it starts the
// sample on the receiver, waits until the test's key was taken and stops it.
void* receiver_thread(void* arg);
