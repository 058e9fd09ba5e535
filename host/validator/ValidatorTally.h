// What the validator's parts report, gathered into the checks' verdicts.
// A part runs in a child process and writes one line per event (a step
// begun or ended, a fault, a check's verdict); when it dies in a step, the
// validator names the step and starts the part again after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/validator/ValidatorChecks.h"

const int kLostStepLimit = 2;  // crashes and hangs after which a part's remaining steps are left

// The lines a part writes, each ending in a line feed; tabs and line ends in the texts become spaces.
std::string BeginStepLine(int step, const std::string& what);          // a step (a menu run, a check) begins
std::string EndStepLine(int step);                                     // and ended normally
std::string PlanLine(int runs);                                        // the menu runs' plan holds `runs` runs
std::string PartEndLine();                                             // the part's process ran to its end
std::string FaultLine(const char* check, const std::string& message);  // a fault of a check (any part)
// A whole check's verdict, with the time its step took.
std::string VerdictLine(const char* check, bool passed, double milliseconds, const std::string& message);

// One check so far. Written by the tally functions.
struct CheckTally {
    bool ran = false;      // its part ran (a per-run check) or gave its verdict
    bool decided = false;  // a verdict line came
    bool passed = false;   // the verdict
    std::string message;   // the verdict's words
    int faults = 0;        // fault lines
    std::string first;     // the first fault's words
    double milliseconds = 0.0;
};

// One part's progress over its processes. Written by TallyPartLine and TallyLostStep.
struct PartProgress {
    int nextStep = 0;            // where the next process of the part starts
    int openStep = -1;           // the step begun and not ended, -1 for none
    std::string openWhat;        // its words
    int stepsEnded = 0;          // steps that ended normally
    int lost = 0;                // steps lost to a crash or a hang
    std::vector<int> lostSteps;  // which ones
    bool endWritten = false;     // the current process wrote the part's end line
    bool stuck = false;          // a process of the part could not be ended: no other is to start
    bool finished = false;       // no process of the part is to start again
};

// Every check's tally. Written by the validator's parent process.
struct ValidatorTally {
    std::vector<CheckTally> checks = std::vector<CheckTally>(kValidatorCheckCount);
    int menuRunsPlanned = 0;  // the plan's length
    int menuRunsLeft = 0;     // not made: the part stopped after kLostStepLimit lost runs
};

// `text` with every "PREFIX<digits>.dll" (a part's copy of the DLL) named `name` instead.
std::string NameCopies(const std::string& text, const std::string& prefix, const std::string& name);
// Takes one line of a part's output.
void TallyPartLine(ValidatorTally* tally, ValidatorPart part, PartProgress* progress, const std::string& line);
// The part's process died: in its open step (a crash or a hang, `why` says which and what was seen),
// or outside every step. Decides where the part starts again, if at all (not after a stuck process).
void TallyLostStep(ValidatorTally* tally, ValidatorPart part, PartProgress* progress, bool hang, const std::string& why);
// The part ran to its end (or was given up): its per-run checks are decided on their faults.
void TallyPartEnd(ValidatorTally* tally, ValidatorPart part, const PartProgress& progress, double milliseconds);
std::string JoinLostSteps(const PartProgress& progress);  // "3,17": the lost steps, for the cost part
// The verdicts, in the table's order, of the checks that ran.
std::vector<CheckResult> TallyResults(const ValidatorTally& tally, uint64_t seed);
