/*
 * Returns the app's version name and number, which macros defined beforehand can override.
 */
#include "core/version.h"

#ifndef BUNKER_VERSION_NAME
#define BUNKER_VERSION_NAME "0.1.0"
#endif
#ifndef BUNKER_VERSION_CODE
#define BUNKER_VERSION_CODE 1
#endif

std::string GetVersionName() { return BUNKER_VERSION_NAME; }
int GetVersionCode() { return BUNKER_VERSION_CODE; }
