#include "options/OptionsDialog.h"

#include "plugin/HostApi.h"
#include "plugin/PlatformUi.h"

int ShowOptionsDialog() {
    return PlatformRunOptionsDialog(gHostApi.MQ_GetWindowHandle());
}
