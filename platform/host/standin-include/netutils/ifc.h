// Network interfaces: bringing an interface up or down by name.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Opens the control socket the other calls use: 0, or -1.
int ifc_init(void);
void ifc_close(void);
// 0, or -1 (errno set).
int ifc_up(const char* name);
int ifc_down(const char* name);

#ifdef __cplusplus
}
#endif
