// The validator's checks: their names, which part of the validator answers
// each, and what each checks (the reference lists the same words), and the
// verdict of a check as a line and as the report's JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

const int kObjectPlugInType = 4;  // MQGetPlugInType's answer for an object plug-in

// Which child process of the validator answers a check: each part runs in a process of its own.
enum ValidatorPart {
    kPartExports,     // the exports, identity and MQInit, on copies of the DLL
    kPartLoadUnload,  // a hundred loads and unloads
    kPartMenuRuns,    // every menu entry on the generated documents; the checks of every run
    kPartAfterRuns,   // MQInit twice and the cost, on the entries that neither crashed nor hung in the menu runs
};

// One check. Written once, in kValidatorChecks.
struct ValidatorCheck {
    const char* name;    // as the lines and the report name it
    ValidatorPart part;  // the process that answers it
    bool perRun;         // judged on every menu run: passed when no run showed its fault
    const char* what;    // what it checks, one sentence
    const char* held;    // for a per-run check, what held over every run: its message when it passes
};

extern const ValidatorCheck kValidatorChecks[];
extern const size_t kValidatorCheckCount;
const ValidatorCheck* FindValidatorCheck(const std::string& name);  // null for an unknown name
const char* ValidatorPartName(ValidatorPart part);  // "exports", "load-unload", "menu-runs", "after-runs"

// One check's verdict. Written by the validator's tally; read by the lines and the report.
struct CheckResult {
    std::string name;           // the check's
    bool passed = false;        // no fault seen
    std::string message;        // what was seen and what was expected, or what passed
    uint64_t seed = 0;          // the seed the check ran with
    double milliseconds = 0.0;  // how long its part ran
};

std::string CheckLine(const CheckResult& result);                  // "pass  exports  (12 ms): ..." on one line
std::string SummaryLine(const std::vector<CheckResult>& results);  // "18 checks: 17 passed, 1 failed"; "1 check: ..."
// {"plugin", "seed", "strictness", "checks": [{"name", "passed", "message", "seed", "milliseconds"}], "passed", "failed"}
std::string ValidatorReportText(const std::string& plugin, uint64_t seed, int strictness,
                                const std::vector<CheckResult>& results);
