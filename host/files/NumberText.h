// Numbers as text whatever the C runtime's locale: a plug-in may switch it
// to one with a decimal comma, and the run record, the captions and the
// window's kept view must still read as they were written.
#pragma once

#include <string>

std::string DecimalText(double value, int decimals);  // fixed with `decimals` places and a decimal point
std::string ExactText(double value);                  // the shortest text that reads back as the same double
// The number at `at` (blanks before it skipped) as the nearest double; the end of its text, or null when
// there is none.
const char* ReadDoubleText(const char* at, const char* end, double* value);
