// Every message box of the plug-in goes through ShowMessage.
#pragma once

#include "plugin/Edition.h"

// Shows this edition's text for `message` with `flags` (kBox... values),
// captioned with the edition's caption and owned by the host's main window,
// asked anew for every box. Returns the button pressed.
int ShowMessage(MessageId message, unsigned int flags);
