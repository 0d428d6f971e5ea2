// Sound trigger test (case 46): the voice trigger chip's firmware, its
// microphone bias and a recognition within 31 seconds.
#pragma once

#define SOUNDTRIGGER_FIRMWARE "/system/etc/linecheck/SMicTD1.dat"
#define SOUNDTRIGGER_SAMPLE "/system/etc/linecheck/sleep.pcm"
#define SOUNDTRIGGER_MIXER_CARD 0
#define SOUNDTRIGGER_MIXER_CONTROL "micbias2 power"
// Longest wait of the callback thread before it looks at the flag again.
#define SOUNDTRIGGER_POLL_MS 100

// Sets the microphone bias, starts the chip's recognition and the callback
// thread. Returns 1.
int soundtrigger_test_start_recognition(void);
// Reads the chip's reports until one is not a recognition or the
// recognition flag is cleared; each recognition pushes the pass key.
void* callback_thread_loop(void* arg);
