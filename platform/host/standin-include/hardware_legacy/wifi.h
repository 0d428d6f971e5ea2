// WiFi driver and supplicant: loading the driver, starting the supplicant
// and talking to it over its control connection.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// 0 on success, -1 on failure (errno may tell why).
int wifi_load_driver(void);
int wifi_unload_driver(void);
int is_wifi_driver_loaded(void);  // 1 when loaded

int wifi_start_supplicant(int p2p_supported);
int wifi_stop_supplicant(int p2p_supported);
int wifi_connect_to_supplicant(void);
void wifi_close_supplicant_connection(void);

// Waits for the supplicant's next event and copies it into buf (at most len
// bytes, terminated). Returns its length, or -1. A lost connection reads as
// an event containing "CTRL-EVENT-TERMINATING".
int wifi_wait_for_event(char* buf, size_t len);

// Sends one command and reads the reply into reply; *reply_len gives the
// room on entry (not counting a terminator, which the caller adds) and the
// reply's length on return. 0 on success, -1 on failure.
int wifi_command(const char* command, char* reply, size_t* reply_len);

#ifdef __cplusplus
}
#endif
