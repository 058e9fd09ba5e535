// The run's output: the record with "timings" last, written in pieces as it
// is made to --out (beside the file, then put in its place) or to standard
// output; and, for a run the watchdog ends (no progress, an exception), the
// record so far, built while the host's thread is stopped, unless the
// complete record is out already: a record once complete is never replaced.
#pragma once

#include <string>
#include <vector>

#include "host/program/Win32Files.h"
#include "host/session/RunRecord.h"

// Milliseconds spent in each stage of one run, from QueryPerformanceCounter;
// -1 for a stage that has not ended. Written by wmain and WriteRunOutput;
// printed as "timings".
struct StageTimings {
    double loadScene = -1.0;   // reading and parsing the scene file
    double command = -1.0;     // MQModifyObject with its boxes and dialog answered
    double writeScene = -1.0;  // making the output text and writing it
};

// How far the output has got.
enum RunOutputState {
    kOutputNone,      // nothing of it is out: a report may write the record so far
    kOutputBegun,     // part of it is on standard output or in a device: nothing else can go there
    kOutputComplete,  // all of it is written
};

// What the reports need of the run. Written by the host's thread (wmain,
// WriteRunOutput); read by EndRunReport while that thread is stopped.
struct RunOutput {
    std::string out;                               // --out, UTF-8; empty: standard output
    bool commandStarted = false;                   // the plug-in has been handed the document
    const RunRecord* record = nullptr;             // the command's record, once it has returned and is complete
    const std::vector<RunRecord>* runs = nullptr;  // with it, each entry's record when several ran ("runs")
    StageTimings timings;                          // the stages that have ended
    RunOutputState state = kOutputNone;
    WholeFileWriter* writing = nullptr;  // the file WriteRunOutput is writing beside --out, if any
    std::string settingsFolder;          // the run's own temporary settings folder; empty: none
};

extern RunOutput gRunOutput;

// Writes `record` (with "runs" when `runs` holds any), the session's calls,
// errors and document, and the timings (writeScene measured to its end); 1
// when all of it was written.
int WriteRunOutput(const RunRecord& record, const std::vector<RunRecord>& runs);
// The watchdog's report for a run it ends with `error`: the record so far
// with `error` in "errors", unless some output is out already; then removes
// the temporary settings folder.
void EndRunReport(const std::string& error);
