// What one menu run of the host gave: every message box, the options
// dialog as it opened and how it ended, and the run's result, faults and
// warnings, beside the session's calls, errors and document.
#pragma once

#include <string>
#include <vector>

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
    std::vector<ControlRecord> controls;  // 1001-1003, 1006, 1010-1016, 1021, 1022
    std::vector<std::string> comboItems;  // the combo box's items, UTF-8
    int comboSelected = -1;               // CB_GETCURSEL as it opened
    int refusedOk = 0;                    // OK presses that left the dialog open
    std::string end;                      // "ok", "cancel", "esc" or "close"
};

// What one menu run gave, beside the session's calls, errors and document.
// Written by the host's runner; printed by RunText.
struct RunRecord {
    int result = 0;                       // what MQModifyObject returned
    std::vector<BoxRecord> boxes;         // every box, in the order shown
    DialogRecord dialog;                  // the options dialog, if it opened
    std::vector<std::string> hostErrors;  // faults the runner found (answers the box lacks)
    std::vector<std::string> warnings;    // fallbacks and ignored actions of the run, one sentence each
};

// One command of an interactive session, as its record lists it. Written by the host's window; printed by
// RunText as an entry of "runs".
struct SessionRun {
    int menuIndex = 0;                // the plug-in's menu entry
    std::string entry;                // its text, UTF-8
    RunRecord run;                    // result, boxes, dialog, faults and warnings
    std::vector<std::string> errors;  // the host functions' refusals during the command
    double milliseconds = 0.0;        // the command alone, from the menu to its return
};
