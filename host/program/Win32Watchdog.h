// The host program's guard over one run: a crash anywhere in the process
// (the host or the plug-in, a stack overflow too) ends it with one line on
// standard error and kExitCrashed, so does a C++ exception that nothing
// catches (out of memory), and a run that makes no progress for its timeout
// is ended with kExitTimedOut, the stage and the windows it waited on.
// Before an exception's or a timeout's end the host's thread is stopped
// where it holds no half-made change and no lock, and the run's report
// writes what it has so far.
#pragma once

#include <string>

const int kExitCrashed = 5;   // an unhandled exception in the host or the plug-in, or an uncaught C++ exception
const int kExitTimedOut = 6;  // no progress for the timeout

// Writes what the run has done so far and clears up after it, given the
// line that ends the run; runs while the host's thread is stopped.
typedef void (*EndReport)(const std::string& error);

// Installs the crash and exception handlers and starts the watchdog's
// thread on the calling (the host's) thread; `timeoutSeconds` 0 watches for
// crashes and exceptions only. 0 when a thread can't start.
int StartWatchdog(unsigned int timeoutSeconds, EndReport report);
void WatchStage(const char* stage);  // the stage the host's thread enters, e.g. "the command"; counts as progress
void NoteProgress();                 // something happened: the no-progress clock starts again
