// Start-up of linecheck: everything main does before the root menu.
#pragma once

// Modem initialisation thread body and the auto-feedback AT channels.
void* modem_init_func(void* arg);
int test_tel_init(void);

// Reads the configuration and gives the input layer what it takes from it
// (whether the board has a Menu key). Before ui_init: the input thread builds
// each touch screen's virtual keys on its first event.
void startup_read_config(void);

// Logging, the modem wait the kernel command line asks for, the modem
// thread, the configuration, screen and input, the AT channels and the
// result files; ends with the menus visible. No failure stops it.
void linecheck_startup(void);
