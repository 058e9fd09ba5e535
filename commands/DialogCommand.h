#pragma once

#include "interface/HostApi.h"

int RunDialogCommand(DocumentHandle doc);  // menu entry; 1 when run to its closing message, 0 when stopped
