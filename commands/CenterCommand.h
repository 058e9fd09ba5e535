#pragma once

#include "interface/HostApi.h"

int RunCenterCommand(DocumentHandle doc);  // menu entry; 1 when run to its closing message, 0 when stopped
