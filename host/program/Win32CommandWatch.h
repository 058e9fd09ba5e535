// What the host sees of a command that a person answers: each message box
// and the options dialog placed over the host's window, and the dialog as
// it opened and how it ended, from hooks on the host's own thread (the
// automation's thread answers scripted runs; nobody answers these).
#pragma once

#include "host/session/RunRecord.h"

int StartCommandWatch(void* mainWindow);  // hooks the calling thread's windows; 0 when the hooks can't be set
DialogRecord StopCommandWatch();          // unhooks; the dialog's record ("opened" false when none appeared)
