// The host functions the bundled host exports by name, all 169 of the
// binding list. The 23 that commands call work on gHostSession; calling any
// other is recorded as an error.
#pragma once

#include "interface/HostInterface.h"

// One exported name and its function.
struct HostExport {
    const char* name;       // the exported name
    HostFunction function;  // its address
};

HostFunction FindHostExport(const char* name);  // null for a name the host lacks
