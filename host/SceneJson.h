// The bundled host's files: the record of one run (boxes, dialog, calls,
// errors, scene after) and the document, written as JSON text directly,
// each vector and matrix on one line; the scene reader is SceneReader.h.
// Names are UTF-8 in the files; the conversion to and from the host's code
// page is passed in, so that this code runs natively too.
#pragma once

#include <string>
#include <vector>

#include "host/HostDocument.h"
#include "host/SceneReader.h"

// Converts an object name from the host's character set to UTF-8.
typedef std::string (*NameConversion)(const std::string& name);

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

std::string KeepNameBytes(const std::string& name);  // names pass unchanged (native runs)

// The document in the scene file's form, each object with its "global" matrix.
std::string SceneText(const HostDocument& document, NameConversion toUtf8);
// The whole output of a run: result, boxes, dialog, calls, errors, warnings, scene.
std::string RunText(const RunRecord& run, const HostSession& session, NameConversion toUtf8);
// A float as the shortest JSON text that reads back as the same float; a
// value that is not finite as the string "NaN", "Infinity" or "-Infinity".
std::string FloatText(float value);
