// FM test (case 18): the headset cable is the antenna; the worker waits for
// the headset, seeks one station and judges its signal strength.
#pragma once

#define FM_START_FREQ 875    // 87.5 MHz
#define FM_MAX_STRENGTH 105  // strongest signal that passes, -105 dBm

// The switch node for the FM worker: command 1 opens it (0, or -1 when it
// cannot be opened or is open already), 2 reads its state into *out (0, or
// -1), 0 closes it (0, or -1 when it was not open). Other commands are
// logged and give 0.
int fm_check_headset(int command, int* out);

// The worker.
void* fm_start(void* arg);
