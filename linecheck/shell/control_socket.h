// The modem control service: when the kernel command line asks for it,
// start-up waits on the "control_modem" socket until the service reports
// "Modem Alive".
#pragma once

#include <sys/types.h>

#define MODEM_CONTROL_SOCKET "control_modem"

extern int modem_control_fd;  // -1 while not connected

// Only root, system and radio may speak for the modem: the abstract socket
// namespace has no file permissions of its own.
int modem_peer_allowed(uid_t uid);

// Connects to the abstract stream socket `name` (retrying every 10 ms) and
// reads messages until one holds "Modem Alive"; a peer that closes, fails a
// read or has another uid is reconnected to. max_connects > 0 bounds the
// connection attempts (for tests); 0 waits for ever. Returns 0 once the
// modem is alive, -1 when the attempts ran out.
int detect_modem_control_on(const char* name, int max_connects);

// As above on "control_modem", without a bound.
int detect_modem_control(void);
