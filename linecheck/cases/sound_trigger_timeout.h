// What the sound trigger test shares with tik_tok, its recognition time-out
// thread: the recognition-running flag and the screen's next text row.
//
// Thread rules: the sound trigger test sets the flag before it starts
// tik_tok and clears it to end it; both threads advance the row.
#pragma once

#include <atomic>

// Seconds without a recognition before tik_tok fails the test.
#define RECOGNITION_TIMEOUT_S 31

extern std::atomic<int> soundtrigger_running;  // recognition under way
extern std::atomic<int> soundtrigger_row;      // next free text row of its screen

// Thread body: returns as soon as soundtrigger_running is cleared; after 31
// seconds it writes "Recognition Timeout!" and pushes the fail key.
void* tik_tok(void* arg);
