// The host's one clock for what it times (the stages of a run, a command,
// a frame of the window): the performance counter, read without the
// Windows headers in the includer.
#pragma once

long long CounterNow();                     // the performance counter's count now
double MillisecondsSince(long long start);  // the milliseconds from the count `start` to now
