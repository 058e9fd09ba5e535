// vossimer-host --validate: runs the named checks of any object plug-in
// DLL in child processes of this program, one part after another (a crash
// or a hang in one is reported by name and the rest still run), prints a
// line per check and a summary, and writes the JSON report.
#pragma once

#include "host/program/HostArguments.h"

// The validation that `args` asks for, or one of its parts when this process is a part's; the exit status:
// 0 all checks passed, 1 one failed, 2 the DLL does not load at all.
int RunValidator(const HostArguments& args);
