/*
 * Opens the dialog through the host table, which must be bound first.
 */
#include "options/OptionsDialog.h"

#include "interface/HostApi.h"
#include "plugin/PlatformUi.h"

int ShowOptionsDialog() { return PlatformRunOptionsDialog(gHostApi.MQ_GetWindowHandle()); }
