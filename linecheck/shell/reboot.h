// The three ways out of linecheck at the end of the root menu: a normal
// restart, power off, and a factory reset through the recovery system.
// Each returns only when the reboot call itself returns.
#pragma once

#define RECOVERY_DIR "/cache/recovery/"
#define RECOVERY_COMMAND_PATH "/cache/recovery/command"
// What recovery reads, one argument per line.
#define RECOVERY_WIPE_COMMAND "--wipe_data\n--locale=en_US\n--reason=wipe_data_via_recovery\n"

// "< Reboot": sync, then restart with reason "normal". Returns 0.
int phone_reboot(void);
// "< Power Off": sync, then power off. Returns 0.
int show_phone_poweroff(void);
// "< Factory Reset": writes the wipe command for recovery and restarts into
// it. Returns 0, or -1 (logged, no restart) when the command file could not
// be written in full.
int phone_shutdown(void);
