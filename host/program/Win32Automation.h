// The bundled host's stand-in for a person: a second thread that finds the
// plug-in's message boxes and options dialog on the host's thread, reads
// them back as Unicode and presses what the script says.
#pragma once

#include <string>
#include <vector>

#include "host/files/SceneJson.h"
#include "host/program/HostArguments.h"

// One message box as the automation read it.
struct BoxReading {
    std::string caption;  // GetWindowTextW of the box, UTF-8
    std::string text;     // the box's text control, UTF-8
};

// What the automation saw and did. Written on the automation's thread; read
// on the host's thread once StopAutomation has joined it.
struct AutomationLog {
    std::vector<BoxReading> boxes;      // every box, in the order it appeared
    DialogRecord dialog;                // the options dialog, if it appeared
    std::vector<std::string> errors;    // script steps that could not be carried out
    std::vector<std::string> warnings;  // fallbacks taken and script steps ignored, one sentence each
};

std::string AnswerName(int answer);                     // "ok", "yes", "no", "cancel" for IDOK...; "none" else
void RecordDialog(void* dialog, DialogRecord* record);  // the options dialog's controls and combo box as they stand

// Starts watching the calling thread's windows; 0 when the thread can't start.
int StartAutomation(const AutomationScript& script);
// Stops the watching thread and hands back what it saw.
AutomationLog StopAutomation();
