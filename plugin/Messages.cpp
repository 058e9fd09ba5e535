/*
 * Looks up a message's text in kEdition and shows it over the host's window.
 */
#include "plugin/Messages.h"

#include "interface/HostApi.h"
#include "plugin/PlatformUi.h"

int ShowMessage(MessageId message, unsigned int flags) {
    const WindowHandle owner = gHostApi.MQ_GetWindowHandle();
    return PlatformMessageBox(owner, kEdition.messages[message], kEdition.caption, flags);
}
