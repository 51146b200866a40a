/*
 * Returns the binary paths defined as macros at compile time.
 */
#include "ProcessBinaries.h"

const char* zentiqAppBinary() { return ZENTIQ_APP_BINARY; }
const char* zentiqDevserverBinary() { return ZENTIQ_DEVSERVER_BINARY; }
