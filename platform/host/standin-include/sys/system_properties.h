// Limits of system property names and values, for <cutils/properties.h> on
// hosts whose C library has no property service.
#pragma once

#define PROP_NAME_MAX 32
#define PROP_VALUE_MAX 92
