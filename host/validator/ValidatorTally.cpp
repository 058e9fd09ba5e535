/*
 * Carries the findings of a part as tab-separated text lines and adds them up into verdicts. The
 * line writers and TallyPartLine are two ends of one format, so a change to one needs the same
 * change in the other. Begin and end lines keep track of the open step; when a process is lost,
 * TallyLostStep blames that step and sets where to resume. TallyPartEnd settles the per-run checks
 * from their fault counts, so it has to follow all lines and losses of its part and come before
 * TallyResults.
 */
#include "host/validator/ValidatorTally.h"

#include <cstdlib>

#include "host/files/Plural.h"

namespace {

// Tabs part the fields and a newline ends the line. Left inside a message, either would change the
// field count, and TallyPartLine would ignore the line.
std::string Flat(const std::string& text) {
    std::string flat = text;
    for (char& c : flat) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return flat;
}

// The line's fields between tabs.
std::vector<std::string> Fields(const std::string& line) {
    // The result has at least one field, even for an empty line, so callers may read fields[0]
    // unchecked. A tab at the end yields an empty last field, which keeps a verdict with no
    // message at five fields.
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

int CheckIndex(const std::string& name) {
    const ValidatorCheck* check = FindValidatorCheck(name);
    // The distance from the table's start is the check's index, valid for tally->checks too
    // because both follow the same order.
    return check ? int(check - kValidatorChecks) : -1;
}

void AddFault(ValidatorTally* tally, const char* name, const std::string& message) {
    const int index = CheckIndex(name);
    if (index < 0) return;
    CheckTally& check = tally->checks[size_t(index)];
    // Every fault is counted, but only the first keeps its message.
    if (check.faults++ == 0) check.first = message;
}

void Decide(ValidatorTally* tally, const std::string& name, bool passed, const std::string& message, double milliseconds) {
    const int index = CheckIndex(name);
    if (index < 0) return;
    CheckTally& check = tally->checks[size_t(index)];
    // A check failed in a lost step stays failed whatever a later process of the part says.
    if (check.decided && !check.passed) {
        // A further failure adds its message to the first; a later pass is dropped.
        if (!passed) check.message += "; " + message;
        return;
    }
    check.ran = check.decided = true;
    check.passed = passed;
    check.message = message;
    check.milliseconds = milliseconds;
}

}  // namespace

std::string BeginStepLine(int step, const std::string& what) {
    return "begin\t" + std::to_string(step) + "\t" + Flat(what) + "\n";
}

std::string EndStepLine(int step) { return "end\t" + std::to_string(step) + "\n"; }

std::string PlanLine(int runs) { return "plan\t" + std::to_string(runs) + "\n"; }

std::string PartEndLine() { return "done\n"; }

std::string FaultLine(const char* check, const std::string& message) {
    return std::string("fault\t") + check + "\t" + Flat(message) + "\n";
}

std::string VerdictLine(const char* check, bool passed, double milliseconds, const std::string& message) {
    // The time travels as whole microseconds, cut off: 12.3456 ms is sent as 12345 and read back
    // as 12.345.
    return std::string("verdict\t") + check + "\t" + (passed ? "1" : "0") + "\t" +
           std::to_string(static_cast<long long>(milliseconds * 1000.0)) + "\t" + Flat(message) + "\n";
}

// Replaces each file name made of the prefix, digits and ".dll" by one name, so that texts from
// different copies can be equal. With prefix "copy" and name "Tool.dll", "in copy12.dll" becomes
// "in Tool.dll", while "copy.dll" and "copy12.txt" stay. The prefix must not be empty, as the
// search moves on by its length.
std::string NameCopies(const std::string& text, const std::string& prefix, const std::string& name) {
    std::string named;
    size_t at = 0;
    for (size_t found; (found = text.find(prefix, at)) != std::string::npos;) {
        size_t end = found + prefix.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == found + prefix.size() || text.compare(end, 4, ".dll") != 0) {
            named += text.substr(at, end - at);
            at = end;
            continue;
        }
        named += text.substr(at, found - at) + name;
        at = end + 4;
    }
    return named + text.substr(at);
}

// A line counts only if both its keyword and its number of fields fit; anything else is skipped
// without an error.
void TallyPartLine(ValidatorTally* tally, ValidatorPart, PartProgress* progress, const std::string& line) {
    const std::vector<std::string> fields = Fields(line);
    if (fields[0] == "begin" && fields.size() == 3) {
        progress->openStep = std::atoi(fields[1].c_str());
        progress->openWhat = fields[2];
    } else if (fields[0] == "end" && fields.size() == 2) {
        progress->nextStep = std::atoi(fields[1].c_str()) + 1;
        progress->openStep = -1;
        ++progress->stepsEnded;
    } else if (fields[0] == "done" && fields.size() == 1) {
        progress->endWritten = true;
    } else if (fields[0] == "plan" && fields.size() == 2) {
        tally->menuRunsPlanned = std::atoi(fields[1].c_str());
    } else if (fields[0] == "fault" && fields.size() == 3) {
        AddFault(tally, fields[1].c_str(), fields[2]);
    } else if (fields[0] == "verdict" && fields.size() == 5) {
        Decide(tally, fields[1], fields[2] == "1", fields[4], double(std::atoll(fields[3].c_str())) / 1000.0);
    }
}

// Charges a crash or hang to a check, then decides whether the part goes on. A menu run's loss is
// a fault of "no-hang" or "no-crash"; elsewhere it fails the check the open step is named after.
void TallyLostStep(ValidatorTally* tally, ValidatorPart part, PartProgress* progress, bool hang, const std::string& why) {
    const bool inStep = progress->openStep >= 0;
    const std::string where = inStep ? progress->openWhat : "starting the part";
    if (part == kPartMenuRuns) {
        AddFault(tally, hang ? "no-hang" : "no-crash", where + ": " + why);
    } else if (inStep && FindValidatorCheck(progress->openWhat)) {
        // The other parts' steps are checks, each named by its step.
        Decide(tally, progress->openWhat, false, why, 0.0);
    } else {
        // No single check can be blamed, so every check of the part that has no verdict yet fails;
        // those already decided keep theirs.
        for (size_t i = 0; i < kValidatorCheckCount; ++i) {
            if (kValidatorChecks[i].part == part && !tally->checks[i].decided) {
                Decide(tally, kValidatorChecks[i].name, false, where + ": " + why, 0.0);
            }
        }
    }
    ++progress->lost;
    if (inStep) progress->lostSteps.push_back(progress->openStep);
    // Without an open step there is nothing to skip, so the part ends here, as it does when stuck
    // or, for menu runs, at the limit of losses.
    if (!inStep || progress->stuck || (part == kPartMenuRuns && progress->lost >= kLostStepLimit)) {
        progress->finished = true;
        if (part == kPartMenuRuns) {
            // Steps count from 0, so a loss in step 7 means 8 runs were begun; of 20 planned, 12
            // are left.
            const int begun = inStep ? progress->openStep + 1 : progress->nextStep;
            tally->menuRunsLeft = tally->menuRunsPlanned - begun;
        }
        return;
    }
    // Resumes after the lost step, so that the same input is not run into again.
    progress->nextStep = progress->openStep + 1;
    progress->openStep = -1;
}

// Touches per-run checks only; the others get their verdicts through Decide.
void TallyPartEnd(ValidatorTally* tally, ValidatorPart part, const PartProgress& progress, double milliseconds) {
    for (size_t i = 0; i < kValidatorCheckCount; ++i) {
        if (kValidatorChecks[i].part != part || !kValidatorChecks[i].perRun) continue;
        CheckTally& check = tally->checks[i];
        check.milliseconds = milliseconds;
        check.ran = true;
        check.decided = true;
        check.passed = check.faults == 0;
        const std::string runs = Plural(size_t(progress.stepsEnded), "run", "runs") + " ended";
        const std::string held = Plural(size_t(progress.stepsEnded), "run", "runs") + ": " + kValidatorChecks[i].held;
        const std::string left = tally->menuRunsLeft > 0
                                     ? "; " + Plural(size_t(tally->menuRunsLeft), "run was", "runs were") +
                                           " left after " +
                                           Plural(size_t(progress.lost), "crash or hang", "crashes and hangs")
                                     : std::string();
        check.message = check.passed ? held + left
                                     : Plural(size_t(check.faults), "fault", "faults") + ", the first: " + check.first +
                                           " (" + runs + left + ")";
    }
}

// Steps 4 and 9 give "4,9", in the order they were lost.
std::string JoinLostSteps(const PartProgress& progress) {
    std::string steps;
    for (int step : progress.lostSteps) steps += (steps.empty() ? "" : ",") + std::to_string(step);
    return steps;
}

std::vector<CheckResult> TallyResults(const ValidatorTally& tally, uint64_t seed) {
    std::vector<CheckResult> results;
    for (size_t i = 0; i < kValidatorCheckCount; ++i) {
        const CheckTally& check = tally.checks[i];
        // A check that never got a verdict is left out, not reported as failed.
        if (!check.ran) continue;
        CheckResult result;
        result.name = kValidatorChecks[i].name;
        result.passed = check.passed;
        result.message = check.message;
        result.seed = seed;
        result.milliseconds = check.milliseconds;
        results.push_back(result);
    }
    return results;
}
