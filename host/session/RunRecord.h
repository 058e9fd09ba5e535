// What one menu run of the host gave: every message box, the options
// dialog as it opened and how it ended, the run's result, faults and
// warnings, and the current object's frame after it, beside the session's
// calls, errors and document.
#pragma once

#include <string>
#include <vector>

#include "host/document/HostDocument.h"
#include "interface/GeometryTypes.h"

// One message box as the host saw it. Written by the host's runner.
struct BoxRecord {
    std::string caption;       // read back from the shown window, UTF-8
    std::string text;          // read back from the shown window, UTF-8
    unsigned int type = 0;     // the exact flags the plug-in passed
    bool ownedByHost = false;  // the owner passed was the host's main window
    std::string answer;        // the button that closed it: "ok", "yes", "no", "cancel"
};

// One control of the options dialog as it opened. Written by the host's automation.
struct ControlRecord {
    int id = 0;            // control identifier
    bool enabled = false;  // IsWindowEnabled
    bool checked = false;  // BM_GETCHECK; always false for the combo box
};

// The options dialog as it opened and how it ended. Written by the host's automation.
struct DialogRecord {
    bool opened = false;                  // false: no dialog appeared (JSON null)
    std::vector<ControlRecord> controls;  // every control of resources/ResourceIds.h but the group boxes
    std::vector<std::string> comboItems;  // the combo box's items, UTF-8
    int comboSelected = -1;               // CB_GETCURSEL as it opened
    int refusedOk = 0;                    // OK presses that left the dialog open
    std::string end;                      // "ok", "cancel", "esc" or "close"
};

// The current object's frame as a run left it. Written by CurrentFrame.
struct FrameRecord {
    int object = -1;                         // the current object's index; -1: none, and the rest unset
    Point3 scaling{1.0f, 1.0f, 1.0f};        // its local scaling
    EulerAngles rotation{0.0f, 0.0f, 0.0f};  // its local rotation, degrees
    Point3 translation{0.0f, 0.0f, 0.0f};    // its local translation
    HostMatrix global = HostIdentity();      // its global matrix
};

// What one menu run gave, beside the session's calls, errors and document.
// Written by the host's runner; printed by RunText.
struct RunRecord {
    int menu = -1;                           // the menu entry run, as MQModifyObject took it
    std::string entry;                       // its menu text, UTF-8
    double milliseconds = 0.0;               // MQModifyObject with its boxes and dialog, alone
    int result = 0;                          // what MQModifyObject returned
    std::vector<BoxRecord> boxes;            // every box, in the order shown
    DialogRecord dialog;                     // the options dialog, if it opened
    std::vector<std::string> hostErrors;     // faults the runner found (answers the box lacks)
    std::vector<std::string> warnings;       // fallbacks and ignored actions of the run, one sentence each
    std::vector<std::string> sessionErrors;  // the session's errors as the run left them, for a later run's output
    FrameRecord frame;                       // the current object's frame after the run
};

FrameRecord CurrentFrame(const HostDocument& document);  // the current object's frame; object -1 when none
