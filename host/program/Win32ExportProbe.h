// The caller's side of every export call: the floating-point settings and
// C locale an export must leave as it found them, the windows it must not
// leave open, the probes that call an export under unusual settings and
// note what it changed, and the counts of what the process holds (modules,
// threads, windows, handles). Shared by the validator and the conformance
// test.
#pragma once

#include <string>
#include <vector>

#include "host/program/Win32Plugin.h"

// The caller's settings that an export must leave as it found them. Written by ReadCallerEnvironment and
// by the probes' callers.
struct CallerEnvironment {
    unsigned short x87 = 0;  // x87 control word
    unsigned int mxcsr = 0;  // MXCSR without its sticky exception flags
    std::string locale;      // setlocale(LC_ALL, nullptr)
};

const unsigned int kMxcsrControl = 0xFFC0;  // MXCSR's control bits; the low six are flags any arithmetic raises
const unsigned short kUnusualX87 = 0x0C7F;  // 24-bit precision, round toward zero, every exception masked
const unsigned int kUnusualMxcsr = 0xBF80;  // flush-to-zero, round down, every exception masked
extern const char kUnusualLocale[];         // a locale whose decimal point is ','

CallerEnvironment ReadCallerEnvironment();                              // as the calling thread has it now
void SetCallerEnvironment(const CallerEnvironment& environment);        // sets all three
std::string DescribeEnvironment(const CallerEnvironment& environment);  // "x87 0x027F, MXCSR 0x1F80, locale C"
// kUnusualX87, kUnusualMxcsr and kUnusualLocale's full name; false when the locale is unknown to the C library.
bool UnusualCallerEnvironment(CallerEnvironment* environment);

// What one probed export call changed that it should have left. Written by EndProbe.
enum ProbeFaultKind {
    kProbeFloatState,  // the x87 control word or MXCSR
    kProbeLocale,      // the C locale
    kProbeWindow,      // a window left open
};
struct ProbeFault {
    ProbeFaultKind kind;
    std::string text;  // "MQModifyObject left x87 0x... instead of ...", one line
};

// The probes' settings and findings. Written by the caller (the settings) and by EndProbe.
struct ExportProbe {
    PluginModule real;               // the module whose exports ProbedPlugin's call
    CallerEnvironment unusual;       // set before every probed call
    CallerEnvironment usual;         // set again after it
    std::vector<ProbeFault> faults;  // one for each thing a call left changed
    int calls = 0;                   // probed calls so far
};

extern ExportProbe gExportProbe;

// Before a probed call: the unusual settings set, the process's windows noted. Written by BeginProbe;
// read by EndProbe.
struct ProbeMark {
    std::vector<void*> windows;  // the process's top-level windows
};

ProbeMark BeginProbe();                                  // sets gExportProbe.unusual, notes the windows
void EndProbe(const char* name, const ProbeMark& mark);  // reads back, sets gExportProbe.usual, notes faults

// Calls `call` (an export, or what loads or unloads a DLL) between BeginProbe and EndProbe.
template <typename Call>
auto Probed(const char* name, Call call) -> decltype(call()) {
    const ProbeMark mark = BeginProbe();
    const auto result = call();
    EndProbe(name, mark);
    return result;
}

PluginModule ProbedPlugin(const PluginModule& real);  // the seven exports of `real` behind the probes

std::vector<void*> ProcessWindows();       // this process's top-level windows, visible or not
std::string DescribeWindow(void* window);  // "a window of class X "title""
int LoadedModuleCount();                   // this process's modules; -1 when they can't be listed
int ProcessThreadCount();                  // this process's threads; -1 when they can't be listed
unsigned long ProcessHandleCount();        // this process's open handles
