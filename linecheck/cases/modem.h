// The modem: its AT channels (serial-like character devices that carry AT
// commands), the command-and-answer exchange every modem test uses, the
// tokenizer for the answers, and the start-up thread that asks the modem for
// its version, calibration records and IMEIs.
//
// Channels: "/dev/stty_lteN" in the LTE flavour ("persist.modem.l.enable" is
// "1"), "/dev/stty_wN" otherwise. 0 and 3 carry the modem's auto-feedback
// and are only drained, 1 and 4 are the AT channels of SIM 1 and SIM 2, 2 is
// the call channel.
//
// Thread rules: each descriptor has its own line buffer and exchange lock, so
// exchanges on one channel from several threads run one after the other and
// exchanges on different channels run side by side. modem_lock groups whole
// sequences (start-up, the call test's stack commands); it is always taken
// before a channel's own lock. The texts filled by start-up are read through
// the modem_get_* accessors, from any thread.
#pragma once

#include <pthread.h>
#include <stddef.h>

#include <atomic>

#define AT_LINE_BUFFER 2048    // at most 2047 bytes of data and a terminator
#define MODEM_TEXT_BYTES 1024  // longest version or calibration answer, terminator apart
#define MODEM_IMEI_BYTES 128

// ---- channels and the exchange ----

// 1 in the LTE flavour, 0 in the W flavour.
int modem_is_lte(void);
// The device path of channel n of the current flavour ("/dev/stty_lte1").
void modem_channel_path(char* out, size_t size, int n);

// Opens the two auto-feedback channels and starts a drainer for each.
int test_tel_init(void);
// Drainer thread body; the argument is the descriptor (intptr_t). Never ends.
void* test_channel_init(void* fd);

// Sends `command` and "\r" on the descriptor and reads the answer lines until
// a line holding "OK" (success) or "ERROR". Lines before it, echo and
// unsolicited lines included, are stored back to back in `answer` (when
// given), NUL-terminated; the terminator counts against `size`. Returns the
// bytes stored (0 without a buffer), or -1 on "ERROR", time-out, a full
// buffer or any failure. The time-out (seconds; below 1 means 5) bounds the
// whole answer, counted from the command. An answer too long for the buffer
// is still read to its final line. A negative descriptor stands for the
// SIM 1 channel when that one is open.
//
// After an exchange that ended before its final line, the channel is out of
// step: the next exchange first reads on to that final line (at most 5 s),
// else sends "AT" and waits for a final line (at most 5 s), and writes its
// command only then; when neither comes it fails without writing it.
int modem_send_at(int fd, const char* command, char* answer, size_t size, int timeout);
// The same exchange without the SIM 1 fallback (the call test's).
int tel_send_at(int fd, const char* command, char* answer, size_t size, int timeout);

// The next answer line of the descriptor, or NULL on end of stream or a read
// error. The text lives in the channel's buffer until its next read; callers
// of an exchange hold the channel's lock, others must not share the channel.
const char* at_read_line(int fd);
// Forgets the line buffer of a descriptor that is being closed.
void at_channel_forget(int fd);

// ---- answer tokenizer (the cursor walks a writable text; NULL when done) ----

int at_skip_past_colon(char** cursor);
int at_skip_past_newline(char** cursor);
char* at_next_token(char** cursor);
// The next token as a number: 0, or -1 when the cursor is done or the token
// is not one whole number (digits of the base, an optional sign when signed,
// blanks after it) that fits an int (unsigned: 32 bits, stored as an int).
int at_next_int(char** cursor, int* value);
int at_next_int_base(char** cursor, int* value, int base, int is_unsigned);

// ---- start-up (modem_startup.cpp) ----

extern pthread_mutex_t modem_lock;
extern std::atomic<unsigned char> modem_ready;  // 1 once start-up sent everything
extern std::atomic<int> sim_count;              // from "ro.modem.l.count"/"ro.modem.w.count"
extern std::atomic<int> good_sim_count;         // good SIMs of the last check
extern std::atomic<int> sim_fd[2];              // AT channels of SIM 1 and SIM 2, -1 closed

// Start-up thread body (detaches itself): runs modem_startup().
void* modem_init_func(void* arg);
// Opens the SIM channels and sends the start-up sequence under modem_lock.
// Returns 0 once modem_ready is set, -1 when a step failed or the SIM count
// is not served.
int modem_startup(void);

// Copies of the texts start-up filled ("" before): the modem version, the
// calibration texts 0 (GSM), 1 (WCDMA) and 2 (LTE), each ending in "BIT",
// and the IMEIs of SIM 1 and SIM 2.
void modem_get_version(char* out, size_t size);
void modem_get_cali_info(int which, char* out, size_t size);
void modem_get_imei(int sim, char* out, size_t size);

// SIM check of one SIM (0 or 1): its state, 0 for a good SIM, -1 when the
// exchange fails or the answer has no state. `fn` names the caller in logs.
int sim_check_one(int sim, const char* fn);
// Worker of the SIM test.
void* sim_check_thread(void* arg);
