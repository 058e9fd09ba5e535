// The validator's parts, each run in a child process of the host program:
// the exports, the loads and unloads, the menu runs and the cost. A part
// writes its steps, faults and verdicts as lines on standard output
// (host/validator/ValidatorTally.h) for the parent to tally.
#pragma once

#include <string>

#include "host/program/HostArguments.h"

// The environment variable that makes the host program a part's process: "PART FROM [LOST,...]", the part's
// name, the step to start at and the menu runs lost to a crash or a hang.
extern const wchar_t kValidatorPartVariable[];
const int kExitNotLoadable = 2;                 // the DLL does not load at all
const unsigned int kRunNoProgressSeconds = 10;  // a step without progress this long is a hang (the watchdog's)

// Runs the part that `order` names on args.validate; the process's exit status.
int RunValidatorPart(const HostArguments& args, const std::string& order);
