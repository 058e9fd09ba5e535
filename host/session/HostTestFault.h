// A test hook that makes the host fail at a named point, so that the tests
// can show what a real failure there does: VOSSIMER_TEST_FAULT in the
// environment, "bad_alloc:WHERE" (throws std::bad_alloc) or "stall:WHERE"
// (never returns), WHERE a stage of the run ("writing the output") or a host
// function ("MQObj_GetVertexCount", when it logs its call). Nobody sets a
// variable of that name by chance; without it every point costs one test of
// an empty string.
#pragma once

#include <string>

// The fault asked for. Written by ReadHostTestFault at start (or a native
// test); read at every stage and host function call.
struct HostTestFault {
    std::string kind;  // "bad_alloc" or "stall"; empty: no fault
    std::string at;    // the stage or host function where it strikes
};

extern HostTestFault gHostTestFault;

void ReadHostTestFault();                     // from VOSSIMER_TEST_FAULT; a value of another form sets nothing
void StrikeHostTestFault(const char* where);  // throws or stalls when the hook names `where`

// The check at each point: the fault's own work only when one is set.
inline void HostTestFaultPoint(const char* where) {
    if (!gHostTestFault.at.empty()) StrikeHostTestFault(where);
}
