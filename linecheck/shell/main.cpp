// linecheck: the factory test program. Starts up, then runs the root menu
// until the phone is restarted or switched off.
#include "shell/root_menu.h"
#include "shell/startup.h"

int main() {
  linecheck_startup();
  show_root_menu();
}
