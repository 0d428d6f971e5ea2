// Start-up of linecheck: everything main does before the root menu.
#ifndef LINECHECK_SHELL_STARTUP_H
#define LINECHECK_SHELL_STARTUP_H

// Modem initialisation thread body and the auto-feedback AT channels.
void* modem_init_func(void* arg);
int test_tel_init(void);

// Logging, the modem wait the kernel command line asks for, the modem
// thread, the configuration, screen and input, the AT channels and the
// result files; ends with the menus visible. No failure stops it.
void linecheck_startup(void);

#endif
