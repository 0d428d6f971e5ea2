// Handlers of cases that are not built yet. Each returns at once: it draws
// nothing and records no result, so the menus and the result files treat the
// case as untested. A handler's entry goes away when its case is built.
#include "cases/case_handlers.h"

