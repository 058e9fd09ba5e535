// The host program's guard over one run: a crash anywhere in the process
// (the host or the plug-in, a stack overflow too) ends it with one line on
// standard error and kExitCrashed, and a run that makes no progress for its
// timeout is ended with kExitTimedOut, the stage and the windows it waited on.
#pragma once

#include <string>

const int kExitCrashed = 5;   // an unhandled exception in the host or the plug-in
const int kExitTimedOut = 6;  // no progress for the timeout

// Writes what the run has done so far, given the timeout's error; called on the watchdog's thread.
typedef void (*TimeoutReport)(const std::string& error);

// Installs the crash handler and starts the watchdog's thread on the calling
// (the host's) thread; `timeoutSeconds` 0 watches for crashes only. 0 when the thread can't start.
int StartWatchdog(unsigned int timeoutSeconds, TimeoutReport report);
void WatchStage(const char* stage);  // the stage the host's thread enters, e.g. "the command"; counts as progress
void NoteProgress();                 // something happened: the no-progress clock starts again
