// The audio test control pipe: text commands to the audio HAL, which plays
// sample files and switches test routes and loops on them. A command is one
// text of "key=value;" pairs, written without a terminating zero.
#pragma once

#define AUDIO_PIPE "/dev/pipe/mmi.audio.ctrl"
#define AUDIO_PIPE_FALLBACK "/data/local/media/mmi.audio.ctrl"
// How long a write waits for the reader to make room before it gives up.
#define AUDIO_PIPE_STALL_MS 2000

// Writes `length` bytes of `cmd` to the first pipe path that opens as a FIFO
// (the second path when the first is missing, a symlink or not a FIFO).
// Returns -1 without text or pipe; else the bytes written, or the last
// write's result when nothing was written. A write error, or a reader that
// makes no room for AUDIO_PIPE_STALL_MS, ends the command early (logged).
int SendAudioTestCmd(const unsigned char* cmd, int length);
